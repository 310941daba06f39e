/*
 * Sets up a fake default browser under a scratch folder and reads back what it was asked to open.
 * A shell script appends its first argument to opened.txt beside itself. A desktop entry declares
 * it for http and https, and mimeapps.list makes it the default for both. This works only if the
 * program's XDG_DATA_HOME and XDG_CONFIG_HOME point at the scratch "data" and "config" folders, as
 * WindowProcess sets them.
 */
#include "tests/e2e/bench/stand_in_browser.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

void install_stand_in_browser(const fs::path& scratch) {
  const fs::path script = scratch / "stand-in-browser";
  // The temporary stream is flushed and closed at the end of this statement, before the
  // permissions are changed. dirname "$0" is the scratch folder, where opened.txt goes.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n";
  // owner_all replaces the mode with read, write and execute for the owner only.
  fs::permissions(script, fs::perms::owner_all);
  fs::create_directories(scratch / "data" / "applications");
  std::ofstream(scratch / "data" / "applications" / "stand-in-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Stand-in Browser\nExec=" << script.string()
      << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
  fs::create_directories(scratch / "config");
  std::ofstream(scratch / "config" / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\n"
         "x-scheme-handler/https=stand-in-browser.desktop\n";
}

std::string opened_addresses(const fs::path& scratch, int lines) {
  const fs::path file = scratch / "opened.txt";
  std::string content;
  // The file is re-read up to 1200 times at 25 ms intervals, about 30 s. If it never reaches
  // `lines` lines, whatever it holds is returned, which may be empty when the file was never
  // created.
  for (int i = 0; i < 1200; ++i) {
    std::ifstream in(file);
    content.assign(std::istreambuf_iterator<char>(in), {});
    if (std::count(content.begin(), content.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return content;
}

}  // namespace e2e
