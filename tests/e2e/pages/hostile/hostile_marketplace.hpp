#pragma once
// A scriptable marketplace whose every text that a page shows is hostile (hostile_text.hpp):
// the answers of every endpoint that the catalogue, purchase, messages, account and admin pages
// read, and failed actions whose answer bodies are hostile too. Ids that the window walks by
// path stay plain; the ids that pages only show or link to are hostile.

#include <string>

#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace e2e::hostile {

inline constexpr const char* kListingId = "lst-1";
inline constexpr const char* kShopId = "shop-1";
inline constexpr const char* kConversationId = "conv-1";
inline constexpr const char* kAdminId = "u-admin";
// Images that may be shown: a web address is kept, a script address never.
inline constexpr const char* kWebImage = "https://img.quilora.test/vase.png";

// Scripts every endpoint; sign-in answers an administrator's session with hostile names.
void script_marketplace(quilora::mock::ScriptableServer& server);

}  // namespace e2e::hostile
