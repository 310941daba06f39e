#include "updater/release_settings.hpp"

#ifndef QUILORA_MANIFEST_URL
#error "QUILORA_MANIFEST_URL must be defined by the build"
#endif
#ifndef QUILORA_UPDATE_PUBLIC_KEY
#error "QUILORA_UPDATE_PUBLIC_KEY must be defined by the build"
#endif

namespace quilora::updater {

std::string_view release_manifest_url() { return QUILORA_MANIFEST_URL; }

std::string_view release_public_key() { return QUILORA_UPDATE_PUBLIC_KEY; }

}  // namespace quilora::updater
