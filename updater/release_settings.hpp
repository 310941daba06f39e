#pragma once
// The release channel this build follows, fixed when the program is built (CMake cache
// variables MANIFEST_URL and UPDATE_PUBLIC_KEY).

#include <string_view>

namespace quilora::updater {

// Absolute address of the release manifest.
extern const std::string_view MANIFEST_URL;

// PEM text of the Ed25519 key every downloaded build must be signed with.
extern const std::string_view UPDATE_PUBLIC_KEY;

}  // namespace quilora::updater
