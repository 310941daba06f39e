#pragma once

#include <string_view>

namespace quilora::update {

// Writes "[update] <text>" and a newline to standard error in one write; a line that cannot be
// written is dropped.
void log_update_line(std::string_view text);

}  // namespace quilora::update
