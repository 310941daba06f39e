// mock_marketplace: runs the demo marketplace until SIGINT or SIGTERM.
//   mock_marketplace [--host HOST] [--port PORT] [--quiet]
//                    [--offer-update VERSION --update-build FILE [--update-key PEM]]

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/mock_marketplace/demo/demo_server.hpp"
#include "desktop/src/update/update_status.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/update_release.hpp"

namespace {

// Defaults apply when a flag is absent: loopback on port 3000, request log on, no offered update,
// and the key file named by QUILORA_DEMO_UPDATE_KEY.
struct Options {
  std::string host = "127.0.0.1";
  int port = 3000;
  bool quiet = false;
  std::optional<std::string> offer_update;
  std::optional<std::string> update_build;
  std::string update_key = QUILORA_DEMO_UPDATE_KEY;
};

constexpr const char* kUsage =
    "usage: mock_marketplace [--host HOST] [--port PORT] [--quiet]\n"
    "                        [--offer-update VERSION --update-build FILE [--update-key PEM]]\n"
    "  /downloads/latest.json names the client's own version, or VERSION (once) with FILE signed\n"
    "  by the demo key (default " QUILORA_DEMO_UPDATE_KEY ")\n";

// Only these flags take the next argument when written without '='. --quiet never does, so
// "--quiet foo" sets quiet and then fails on "foo" as an unknown flag.
bool takes_value(std::string_view name) {
  return name == "--host" || name == "--port" || name == "--offer-update" || name == "--update-build" ||
         name == "--update-key";
}

// Accepts "--name value" and "--name=value".
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Everything before the first '=' is the flag name; with no '=', find returns npos and the
    // whole argument is the name.
    std::string_view name = arg.substr(0, arg.find('='));
    std::optional<std::string> value;
    if (name.size() < arg.size()) {
      value = std::string(arg.substr(name.size() + 1));
    } else if (takes_value(name) && i + 1 < argc) {
      value = argv[++i];
    }
    // "--quiet=x" is rejected because it carries a value.
    if (name == "--quiet" && !value) {
      options.quiet = true;
    } else if (name == "--host" && value && !value->empty()) {
      options.host = *value;
    } else if (name == "--port" && value) {
      const auto port = quilora::mock::demo::parse_unsigned(*value);
      // Anything parse_unsigned refuses, or anything above 65535, fails. 0 is accepted here and
      // passed to start unchanged.
      if (!port || *port > 65535) return std::nullopt;
      options.port = static_cast<int>(*port);
    } else if (name == "--offer-update" && value && !value->empty()) {
      options.offer_update = *value;
    } else if (name == "--update-build" && value && !value->empty()) {
      options.update_build = *value;
    } else if (name == "--update-key" && value && !value->empty()) {
      options.update_key = *value;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument. Anywhere else it is an unknown flag, so usage
  // goes to stderr with status 2.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }

  // Block the stop signals before any thread starts, so only sigwait below receives them. A shell
  // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // With SIGPIPE ignored, writing to a peer that has closed its socket fails with an error instead
  // of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  quilora::mock::DemoMarketplace market(quilora::mock::DemoPasswords::from_environment());
  auto release = quilora::mock::DemoUpdateRelease::prepare(
      {.key_file = options->update_key,
       .build_file = options->update_build,
       .current_version = std::string(quilora::update::CURRENT_VERSION),
       .offered_version = options->offer_update});
  // A failure from prepare is printed and ends startup with status 1 before anything listens.
  if (!release) {
    std::cerr << "mock_marketplace: " << release.error() << "\n";
    return 1;
  }
  // The handler captures the market and the release by reference. Both outlive every request,
  // because main calls stop before it returns.
  market.set_downloads([&market, &release = **release](std::string_view path) {
    return release.answer(path, market.base_url());
  });
  if (!options->quiet) {
    market.set_request_log([](std::string_view line) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  }
  // start answers with the bound port or an error string; the bound port is not used further here.
  const auto port = market.start(options->host, options->port);
  if (!port) {
    std::cerr << "mock_marketplace: " << port.error() << "\n";
    return 1;
  }
  std::cout << "listening on " << market.base_url() << std::endl;

  // sigwait parks the main thread until SIGINT or SIGTERM arrives. Either signal leads to the same
  // orderly stop.
  int received = 0;
  sigwait(&stop_signals, &received);
  market.stop();
  return 0;
}
