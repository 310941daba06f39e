#include "updater/release_settings.hpp"

#ifndef QUILORA_MANIFEST_URL
#error "QUILORA_MANIFEST_URL must be defined by the build"
#endif
#ifndef QUILORA_UPDATE_PUBLIC_KEY
#error "QUILORA_UPDATE_PUBLIC_KEY must be defined by the build"
#endif

namespace quilora::updater {

// Both are constant-initialised, so they are usable from any static initialiser.
constinit const std::string_view MANIFEST_URL = QUILORA_MANIFEST_URL;
constinit const std::string_view UPDATE_PUBLIC_KEY = QUILORA_UPDATE_PUBLIC_KEY;

}  // namespace quilora::updater
