/*
 * Holds the downloads page's table of builds and turns one row into a card. platform_downloads
 * builds the table once and hands out the same instance. running_os reports, at compile time,
 * which of the table's os keys this binary was built for. DownloadsPage compares the two to choose
 * the recommended cards and calls platform_card for each row.
 */
#include "frontend/src/pages/purchase/download_platforms.hpp"

namespace quilora::pages::downloads {

using namespace platform::reactive;

namespace {

// Shared by both macOS rows so their instructions stay identical.
constexpr const char* kMacNote =
    "Extract the archive and drag Quilora.app into your Applications folder. The app is currently "
    "unsigned, so right-click \u2192 Open the first time.";

// Four rows in display order. os is the key compared with running_os, so both macOS rows carry the
// same key. formats lists the extra links under Also available. alt_link, set only for Linux,
// becomes a second button next to the main one.
std::vector<PlatformDownload> build_table() {
  return {
      {.os = "windows",
       .icon = "\U0001F5A5\uFE0F",
       .name = "Windows",
       .detail = "Windows 10 & 11 \u00B7 64-bit",
       .primary_label = "Download .zip",
       .primary_href = "/downloads/quilora-windows-x86_64.zip",
       .formats = {{"or installer (.exe)", "/downloads/quilora-windows-x86_64-setup.exe"}},
       .note = "Runs on the Microsoft Edge WebView2 runtime, which ships with Windows 10/11 \u2014 "
               "nothing else to install. The .zip is portable; the .exe is an NSIS installer that "
               "adds Start-menu and desktop shortcuts. Builds are unsigned, so SmartScreen may "
               "warn \u2014 More info \u2192 Run anyway.",
       .alt_link = std::nullopt},
      {.os = "macos",
       .icon = "\U0001F4BB",
       .name = "macOS (Apple Silicon)",
       .detail = "macOS 11+ \u00B7 M-series \u00B7 .tar.gz",
       .primary_label = "Download Apple Silicon build",
       .primary_href = "/downloads/quilora-macos-aarch64.tar.gz",
       .formats = {},
       .note = kMacNote,
       .alt_link = std::nullopt},
      {.os = "macos",
       .icon = "\U0001F4BB",
       .name = "macOS (Intel)",
       .detail = "macOS 11+ \u00B7 x86_64 \u00B7 .tar.gz",
       .primary_label = "Download Intel build",
       .primary_href = "/downloads/quilora-macos-x86_64.tar.gz",
       .formats = {},
       .note = kMacNote,
       .alt_link = std::nullopt},
      {.os = "linux",
       .icon = "\U0001F427",
       .name = "Linux",
       .detail = "All distros \u00B7 64-bit",
       .primary_label = "Download AppImage",
       .primary_href = "/downloads/quilora-linux-x86_64.AppImage",
       .formats = {{".deb (Debian/Ubuntu)", "/downloads/quilora-linux-x86_64.deb"},
                   {".rpm (Fedora/RHEL/openSUSE)", "/downloads/quilora-linux-x86_64.rpm"},
                   {"PKGBUILD (Arch)", "/downloads/PKGBUILD"}},
       .note = "The AppImage runs on virtually every distribution (make it executable, then run "
               "it). The .deb / .rpm / PKGBUILD install a proper app entry. All formats need the "
               "webkit2gtk 4.1 runtime libraries, e.g. Debian/Ubuntu: libwebkit2gtk-4.1-0; "
               "Fedora: webkit2gtk4.1; Arch: webkit2gtk-4.1.",
       .alt_link = DownloadLink{"or portable .tar.gz", "/downloads/quilora-linux-x86_64.tar.gz"}},
  };
}

// Called only for a non-empty list. The label comes first, then one link per entry in table order,
// each with an empty download attribute.
Element formats(const std::vector<DownloadLink>& links) {
  std::vector<Element> children;
  children.push_back(span({cls("dl-formats-label")}, "Also available:"));
  for (const DownloadLink& link : links) {
    children.push_back(a({href(link.href), attr("download", "")}, link.label));
  }
  return div({cls("dl-formats")}, std::move(children));
}

}  // namespace

const std::vector<PlatformDownload>& platform_downloads() {
  // A function-local static, built on the first call and reused by every later call, so the
  // returned reference stays valid for the rest of the program.
  static const std::vector<PlatformDownload> table = build_table();
  return table;
}

// Decided by the preprocessor, with Linux tested first. On any other target it returns nothing,
// and then no card is recommended.
std::optional<std::string> running_os() {
#if defined(__linux__)
  return "linux";
#elif defined(__APPLE__)
  return "macos";
#elif defined(_WIN32)
  return "windows";
#else
  return std::nullopt;
#endif
}

Element platform_card(const PlatformDownload& row, bool recommended) {
  // The tag, the alternative button and the extra formats are each built only when the row calls
  // for them; otherwise they stay empty.
  std::optional<Element> tag;
  if (recommended) tag = span({cls("badge dl-recommended-tag")}, "Recommended for you");
  std::optional<Element> alternative;
  if (row.alt_link) {
    alternative = a({cls("btn-outline-sm dl-btn-alt"), href(row.alt_link->href), attr("download", "")},
                    row.alt_link->label);
  }
  std::optional<Element> more;
  if (!row.formats.empty()) more = formats(row.formats);
  // The recommended flag switches the class to dl-card dl-recommended and adds the tag. The main
  // link's aria-label appends the row's name, e.g. Download Quilora for macOS (Intel).
  return div({cls(recommended ? "dl-card dl-recommended" : "dl-card"), data("os", row.os)},
             div({cls("dl-card-top")}, div({cls("dl-icon"), aria("hidden", "true")}, row.icon),
                 std::move(tag)),
             h2({cls("dl-name")}, row.name), p({cls("dl-detail")}, row.detail),
             div({cls("dl-actions")},
                 a({cls("btn-primary-lg dl-btn"), href(row.primary_href), attr("download", ""),
                    aria("label", "Download Quilora for " + row.name)},
                   row.primary_label),
                 std::move(alternative)),
             std::move(more), p({cls("dl-note")}, row.note));
}

}  // namespace quilora::pages::downloads
