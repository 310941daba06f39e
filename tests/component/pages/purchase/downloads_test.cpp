// The downloads page: head, hero, the four platform cards with the Linux build recommended,
// the phone note, the checksum instructions and the feature cards.

#include <string>
#include <vector>

#include "tests/component/pages/purchase/purchase_fixture.hpp"

using purchase_test::Attrs;

namespace {

// Needs only the shared scripted page. The downloads page is tested signed out and mocks no
// endpoint.
class DownloadsPageTest : public purchase_test::ScriptedPage {};

TEST_F(DownloadsPageTest, DeclaresItsHeadAndShowsTheHeroWithItsBadges) {
  open("/downloads", false);
  EXPECT_EQ(dom().title(), "Download the Quilora Desktop App - Quilora");
  // The shorter text is shared by og:description and twitter:description. The plain description
  // meta carries a longer text.
  const std::string share = "Get the Quilora native desktop app for Windows, macOS, and Linux.";
  // `page_head` drops the first head node, the frame's stylesheet link, and keeps the order of the
  // rest. A reordered or extra tag fails this check.
  EXPECT_EQ(page_head(),
            (std::vector<Attrs>{
                {{"name", "description"},
                 {"content",
                  "Download the Quilora desktop app for Windows, macOS, and Linux. Browse and shop "
                  "handmade art and crafts from a native app — the same marketplace, on your "
                  "desktop."}},
                {{"property", "og:title"}, {"content", "Download the Quilora Desktop App"}},
                {{"property", "og:description"}, {"content", share}},
                {{"property", "og:type"}, {"content", "website"}},
                {{"property", "og:url"}, {"content", "/downloads"}},
                {{"name", "twitter:card"}, {"content", "summary"}},
                {{"name", "twitter:title"}, {"content", "Download the Quilora Desktop App"}},
                {{"name", "twitter:description"}, {"content", share}},
                {{"rel", "canonical"}, {"href", "/downloads"}},
            }));

  std::vector<std::string> body;
  // Reads the class of each direct child of `main`, in order. Only two are expected: the hero and
  // one section holding everything else.
  for (const auto& child : dom().get("main").children()) body.push_back(*child.attr("class"));
  EXPECT_EQ(body, (std::vector<std::string>{"dl-hero", "dl-section"}));
  // The hero's three badges are static text, compared exactly, including the version string.
  EXPECT_EQ(dom().get(".dl-hero").html(),
            "<div class=\"dl-hero\"><h1 class=\"dl-hero-title\">Quilora, on your desktop</h1>"
            "<p class=\"dl-hero-sub\">The full marketplace in a native app — browse handmade art, "
            "chat with makers, and manage your orders without a browser tab. One account, same "
            "secure checkout.</p><div class=\"dl-badges\"><span class=\"badge\">Version 0.1.0</span>"
            "<span class=\"badge\">Windows · macOS · Linux</span>"
            "<span class=\"badge\">Built with C++</span></div></div>");
  std::vector<std::string> section;
  // Inside the section, the blocks come in this fixed order: card grid, phone note, checksums,
  // then the feature block.
  for (const auto& child : dom().get(".dl-section").children()) section.push_back(*child.attr("class"));
  EXPECT_EQ(section, (std::vector<std::string>{"dl-grid", "dl-mobile-note", "dl-checksums", "dl-faq"}));
}

TEST_F(DownloadsPageTest, ShowsFourCardsWithTheLinuxBuildRecommended) {
  open("/downloads", false);
  // Only direct `div` children of the grid count as cards.
  const auto cards = dom().query_all(".dl-grid > div");
  ASSERT_EQ(cards.size(), 4u);
  std::vector<std::string> classes, oses;
  for (const auto& card : cards) {
    classes.push_back(*card.attr("class"));
    oses.push_back(*card.attr("data-os"));
  }
  // Only the last card carries the extra `dl-recommended` class.
  EXPECT_EQ(classes, (std::vector<std::string>{"dl-card", "dl-card", "dl-card", "dl-card dl-recommended"}));
  // "macos" appears twice, once for each macOS build, so `data-os` cannot single out a card. The
  // later macOS checks therefore expect two matches each.
  EXPECT_EQ(oses, (std::vector<std::string>{"windows", "macos", "macos", "linux"}));
  EXPECT_EQ(dom().texts(".dl-name"), (std::vector<std::string>{"Windows", "macOS (Apple Silicon)",
                                                               "macOS (Intel)", "Linux"}));
  // Exactly one "Recommended for you" tag exists, and the markup below places it on the Linux
  // card.
  EXPECT_EQ(dom().count(".dl-recommended-tag"), 1u);

  // The Linux card has the fullest layout: a primary AppImage button, a secondary tar.gz link,
  // three further formats and a runtime note.
  EXPECT_EQ(cards[3].html(),
            "<div class=\"dl-card dl-recommended\" data-os=\"linux\">"
            "<div class=\"dl-card-top\"><div class=\"dl-icon\" aria-hidden=\"true\">🐧</div>"
            "<span class=\"badge dl-recommended-tag\">Recommended for you</span></div>"
            "<h2 class=\"dl-name\">Linux</h2><p class=\"dl-detail\">All distros · 64-bit</p>"
            "<div class=\"dl-actions\">"
            "<a class=\"btn-primary-lg dl-btn\" href=\"/downloads/quilora-linux-x86_64.AppImage\" "
            "download=\"\" aria-label=\"Download Quilora for Linux\">Download AppImage</a>"
            "<a class=\"btn-outline-sm dl-btn-alt\" href=\"/downloads/quilora-linux-x86_64.tar.gz\" "
            "download=\"\">or portable .tar.gz</a></div>"
            "<div class=\"dl-formats\"><span class=\"dl-formats-label\">Also available:</span>"
            "<a href=\"/downloads/quilora-linux-x86_64.deb\" download=\"\">.deb (Debian/Ubuntu)</a>"
            "<a href=\"/downloads/quilora-linux-x86_64.rpm\" download=\"\">.rpm (Fedora/RHEL/openSUSE)</a>"
            "<a href=\"/downloads/PKGBUILD\" download=\"\">PKGBUILD (Arch)</a></div>"
            "<p class=\"dl-note\">The AppImage runs on virtually every distribution (make it "
            "executable, then run it). The .deb / .rpm / PKGBUILD install a proper app entry. All "
            "formats need the webkit2gtk 4.1 runtime libraries, e.g. Debian/Ubuntu: "
            "libwebkit2gtk-4.1-0; Fedora: webkit2gtk4.1; Arch: webkit2gtk-4.1.</p></div>");
  // The Windows card has no recommended tag and no secondary button in its actions. It has one
  // further format, the installer.
  EXPECT_EQ(cards[0].html(),
            "<div class=\"dl-card\" data-os=\"windows\">"
            "<div class=\"dl-card-top\"><div class=\"dl-icon\" aria-hidden=\"true\">🖥️</div></div>"
            "<h2 class=\"dl-name\">Windows</h2><p class=\"dl-detail\">Windows 10 & 11 · 64-bit</p>"
            "<div class=\"dl-actions\">"
            "<a class=\"btn-primary-lg dl-btn\" href=\"/downloads/quilora-windows-x86_64.zip\" "
            "download=\"\" aria-label=\"Download Quilora for Windows\">Download .zip</a></div>"
            "<div class=\"dl-formats\"><span class=\"dl-formats-label\">Also available:</span>"
            "<a href=\"/downloads/quilora-windows-x86_64-setup.exe\" download=\"\">or installer (.exe)</a></div>"
            "<p class=\"dl-note\">Runs on the Microsoft Edge WebView2 runtime, which ships with "
            "Windows 10/11 — nothing else to install. The .zip is portable; the .exe is an NSIS "
            "installer that adds Start-menu and desktop shortcuts. Builds are unsigned, so "
            "SmartScreen may warn — More info → Run anyway.</p></div>");
  // The macOS builds: no second button, no further formats.
  for (std::size_t n : {1u, 2u}) {
    // Five children means top, name, detail, actions and note, with no formats block. The Windows
    // card has six because it has one. Child 3 holds a single link, the primary button.
    EXPECT_EQ(cards[n].children().size(), 5u);
    EXPECT_EQ(cards[n].children()[3].children().size(), 1u);
  }
  // The Intel build is told apart from the Apple Silicon build by the href of its button.
  EXPECT_EQ(dom().attr("[data-os=\"macos\"] a.dl-btn[href=\"/downloads/quilora-macos-x86_64.tar.gz\"]",
                       "aria-label"),
            "Download Quilora for macOS (Intel)");
  // Button labels for the two macOS cards, in grid order: Apple Silicon first, then Intel.
  EXPECT_EQ(dom().texts("[data-os=\"macos\"] .dl-btn"),
            (std::vector<std::string>{"Download Apple Silicon build", "Download Intel build"}));
  // Each detail line names its architecture and the .tar.gz format.
  EXPECT_EQ(dom().texts("[data-os=\"macos\"] .dl-detail"),
            (std::vector<std::string>{"macOS 11+ · M-series · .tar.gz", "macOS 11+ · x86_64 · .tar.gz"}));
  // Both macOS cards carry the same note text.
  EXPECT_EQ(dom().texts("[data-os=\"macos\"] .dl-note"),
            std::vector<std::string>(2, "Extract the archive and drag Quilora.app into your "
                                        "Applications folder. The app is currently unsigned, so "
                                        "right-click → Open the first time."));
}

// Checks the blocks below the card grid exactly as rendered, then follows the web note's link.
TEST_F(DownloadsPageTest, ShowsThePhoneNoteTheChecksumsAndTheFeatureCards) {
  open("/downloads", false);
  EXPECT_EQ(dom().get(".dl-mobile-note").html(),
            "<div class=\"dl-mobile-note\"><div class=\"dl-mobile-icon\">📱</div><div>"
            "<h2 class=\"dl-mobile-title\">On Android or iPhone?</h2>"
            "<p>A native Android build is on the roadmap. Until then, Quilora installs as a "
            "home-screen app from Chrome or Safari — add it to your home screen and it launches "
            "full-screen, offline-capable, just like an app. No store account needed.</p>"
            "<div class=\"dl-mobile-steps\"><span>Chrome: menu ⋮ → Add to Home screen</span>"
            "<span>Safari: Share → Add to Home Screen</span></div></div></div>");
  // The checksum block gives a Linux command in a `pre` and a macOS command in a `code` element.
  EXPECT_EQ(dom().get(".dl-checksums").html(),
            "<div class=\"dl-checksums\"><h2 class=\"section-heading\">Verify your download</h2>"
            "<p>Every artifact is published with a SHA-256 checksum in "
            "<a href=\"/downloads/SHA256SUMS\">SHA256SUMS</a>. After downloading, verify the file "
            "matches, e.g.:</p><pre class=\"dl-code\">sha256sum -c SHA256SUMS --ignore-missing</pre>"
            "<p>macOS: <code>shasum -a 256 -c SHA256SUMS --ignore-missing</code></p></div>");
  // The block with class `dl-faq` is headed "What you get" and holds the feature cards checked
  // next.
  EXPECT_EQ(dom().text(".dl-faq > h2.section-heading"), "What you get");
  // Three feature cards, with icons, titles and descriptions in matching order.
  EXPECT_EQ(dom().texts(".dl-features > .feature-card > .feature-icon"),
            (std::vector<std::string>{"🖼", "💬", "🔒"}));
  EXPECT_EQ(dom().texts(".dl-features > .feature-card > h3.feature-title"),
            (std::vector<std::string>{"Same marketplace", "Stay in the loop", "Direct & secure"}));
  EXPECT_EQ(dom().texts(".dl-features .feature-desc"),
            (std::vector<std::string>{
                "Identical catalogue, search, cart, and checkout as the website — backed by the "
                "same API and account.",
                "Messages, orders, and shop tools are a click away, without juggling browser tabs.",
                "The app talks straight to the Quilora API over HTTPS. Your session is stored "
                "locally on your machine."}));
  EXPECT_EQ(dom().get(".dl-web-note").html(),
            "<p class=\"dl-web-note\">No install needed? <a href=\"/\">Quilora works fully in your "
            "browser</a> — the desktop app is optional.</p>");
  // The feature grid carries both the shared `features-grid` class and its own `dl-features`
  // class, in that order.
  EXPECT_EQ(dom().attr(".dl-features", "class"), "features-grid dl-features");

  // The web note's link stays in the window; the page sent nothing.
  dom().click(".dl-web-note a");
  app().settle();
  EXPECT_EQ(dom().current_path(), "/");
  EXPECT_TRUE(requests_to("/api/v1/cart").empty());
}

}  // namespace
