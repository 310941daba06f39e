#pragma once
// The desktop builds for every platform, with the card of the running system recommended,
// the note for phones, the checksum instructions and three feature cards. Download targets are
// files of the marketplace's web site, which the link rule opens in the default browser.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element DownloadsPage();

}  // namespace quilora::pages
