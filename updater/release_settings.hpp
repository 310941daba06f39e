#pragma once
// The release channel this build follows, fixed when the program is built (CMake cache
// variables MANIFEST_URL and UPDATE_PUBLIC_KEY).

#include <string_view>

namespace quilora::updater {

// Absolute address of the release manifest.
std::string_view release_manifest_url();

// PEM text of the Ed25519 key every downloaded build must be signed with.
std::string_view release_public_key();

}  // namespace quilora::updater
