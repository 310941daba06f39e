// Stands in for the desktop program in installation tests: installs the build described by its
// arguments over itself (or over APPIMAGE) and, on failure, prints the failure text.
//
//   install_probe <public-key-file> <url> <sha256> <signature> <file>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "desktop/src/update/install_update.hpp"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: install_probe <public-key-file> <url> <sha256> <signature> <file>\n";
    return 2;
  }
  std::ifstream key_file(argv[1]);
  std::stringstream key;
  key << key_file.rdbuf();

  quilora::updater::UpdateInfo info;
  info.version = "9.9.9";
  info.url = argv[2];
  info.sha256 = argv[3];
  info.signature = argv[4];
  info.file = argv[5];

  // The product's own limits: a loaded machine must not turn a local download into a timeout.
  const quilora::updater::FetchDeadlines deadlines{};
  const auto result = quilora::update::install_update(info, key.str(), deadlines);
  if (!result) {
    std::cout << result.error() << std::flush;
    return 3;
  }
  return 4;  // install_update never returns on success
}
