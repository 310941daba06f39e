/*
 * Renders the desktop downloads page. DownloadsPage stores the compile-time system once in a
 * signal, then builds one card per row of the platform table. A card is marked recommended when
 * its os key equals that system. The hero, the phone note, the checksum steps and the feature
 * cards are fixed markup around the card grid.
 */
#include "frontend/src/pages/purchase/downloads.hpp"

#include <optional>
#include <string>
#include <vector>

#include "frontend/src/pages/purchase/download_platforms.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

// Shown in the hero's Version badge. It is a constant of this page and is not read from the build.
constexpr const char* kPageVersion = "0.1.0";
// One text serves both the og and twitter descriptions, so the two previews stay the same.
constexpr const char* kShareDescription =
    "Get the Quilora native desktop app for Windows, macOS, and Linux.";

// Fills the head with the title, description, social tags and canonical path. It runs each time
// DownloadsPage runs.
void declare_head() {
  head::title("Download the Quilora Desktop App - Quilora");
  head::meta_name("description",
                  "Download the Quilora desktop app for Windows, macOS, and Linux. Browse and shop "
                  "handmade art and crafts from a native app \u2014 the same marketplace, on your "
                  "desktop.");
  head::meta_property("og:title", "Download the Quilora Desktop App");
  head::meta_property("og:description", kShareDescription);
  head::meta_property("og:type", "website");
  head::meta_property("og:url", "/downloads");
  head::meta_name("twitter:card", "summary");
  head::meta_name("twitter:title", "Download the Quilora Desktop App");
  head::meta_name("twitter:description", kShareDescription);
  head::canonical("/downloads");
}

Element hero() {
  return div({cls("dl-hero")}, h1({cls("dl-hero-title")}, "Quilora, on your desktop"),
             p({cls("dl-hero-sub")},
               "The full marketplace in a native app \u2014 browse handmade art, chat with makers, "
               "and manage your orders without a browser tab. One account, same secure checkout."),
             div({cls("dl-badges")}, span({cls("badge")}, std::string("Version ") + kPageVersion),
                 span({cls("badge")}, "Windows \u00B7 macOS \u00B7 Linux"),
                 span({cls("badge")}, "Built with C++")));
}

Element mobile_note() {
  return div({cls("dl-mobile-note")}, div({cls("dl-mobile-icon")}, "\U0001F4F1"),
             div(h2({cls("dl-mobile-title")}, "On Android or iPhone?"),
                 p("A native Android build is on the roadmap. Until then, Quilora installs as a "
                   "home-screen app from Chrome or Safari \u2014 add it to your home screen and it "
                   "launches full-screen, offline-capable, just like an app. No store account "
                   "needed."),
                 div({cls("dl-mobile-steps")}, span("Chrome: menu \u22EE \u2192 Add to Home screen"),
                     span("Safari: Share \u2192 Add to Home Screen"))));
}

Element checksums() {
  // Both commands check the downloaded files against the published SHA256SUMS. --ignore-missing
  // lets the check pass when only some of the listed artifacts were downloaded.
  return div({cls("dl-checksums")}, h2({cls("section-heading")}, "Verify your download"),
             p("Every artifact is published with a SHA-256 checksum in ",
               a({href("/downloads/SHA256SUMS")}, "SHA256SUMS"),
               ". After downloading, verify the file matches, e.g.:"),
             pre({cls("dl-code")}, "sha256sum -c SHA256SUMS --ignore-missing"),
             p("macOS: ", code("shasum -a 256 -c SHA256SUMS --ignore-missing")));
}

// One card of the What you get grid; icon, title and text are shown as given.
Element feature(const char* icon, const char* title, const char* text) {
  return div({cls("feature-card")}, div({cls("feature-icon")}, icon),
             h3({cls("feature-title")}, title), p({cls("feature-desc")}, text));
}

// Three fixed cards, followed by a note linking back to the web site's home page for anyone who
// prefers not to install.
Element features() {
  return div(
      {cls("dl-faq")}, h2({cls("section-heading")}, "What you get"),
      div({cls("features-grid dl-features")},
          feature("\U0001F5BC", "Same marketplace",
                  "Identical catalogue, search, cart, and checkout as the website \u2014 backed by "
                  "the same API and account."),
          feature("\U0001F4AC", "Stay in the loop",
                  "Messages, orders, and shop tools are a click away, without juggling browser "
                  "tabs."),
          feature("\U0001F512", "Direct & secure",
                  "The app talks straight to the Quilora API over HTTPS. Your session is stored "
                  "locally on your machine.")),
      p({cls("dl-web-note")}, "No install needed? ",
        a({href("/")}, "Quilora works fully in your browser"),
        " \u2014 the desktop app is optional."));
}

}  // namespace

Element DownloadsPage() {
  // Nothing sets this signal, so it keeps the value it got on the first render.
  const auto detected_os = use_signal(downloads::running_os());

  declare_head();
  const std::optional<std::string> os = detected_os.get();
  std::vector<Element> cards;
  for (const downloads::PlatformDownload& row : downloads::platform_downloads()) {
    // A card is recommended when a system was detected and matches the row. On macOS both macOS
    // cards are marked, on Linux only the Linux card, and with no detected system none.
    cards.push_back(downloads::platform_card(row, os && *os == row.os));
  }
  // The hero and the section are siblings in a fragment, not children of one wrapper element.
  return fragment(hero(), div({cls("dl-section")}, div({cls("dl-grid")}, std::move(cards)),
                              mobile_note(), checksums(), features()));
}

}  // namespace quilora::pages
