#pragma once
// Image addresses come from server records. Only web addresses (http, https), references
// relative to the page and inline images ("data:image/...", which an image element never runs)
// may become an image's source; anything else ("javascript:", "data:text/html,...", "file:",
// ...) is dropped, and the caller shows its placeholder.

#include <string>
#include <string_view>

namespace quilora::ui {

// `address` unchanged when it may be shown, else the empty text.
std::string safe_image_source(std::string_view address);

}  // namespace quilora::ui
