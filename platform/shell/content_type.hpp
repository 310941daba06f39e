#pragma once

#include <string_view>

namespace platform::shell {

// The MIME type served for a file name, chosen by its extension (case-insensitive). Text types
// carry "; charset=utf-8". Unknown extensions are "application/octet-stream".
std::string_view content_type_for(std::string_view file_name);

}  // namespace platform::shell
