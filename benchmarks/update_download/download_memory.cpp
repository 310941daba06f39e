// Peak memory of one build download, streamed into an unnamed file (what the installation
// does) next to the same download held in memory (what it did before), and of builds over
// the 512 MiB cap, with and without a Content-Length.
//
//   update_download_memory [build-MiB]      (default 256)
//
// The download site runs in a child process, so its memory is not counted. Each case runs
// in a fresh child of its own and reports the peak of its resident memory (VmHWM) and the
// largest anonymous (heap) and file-backed parts sampled every 2 ms during the download.

#include <fcntl.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "updater/download.hpp"

namespace {

using namespace quilora::updater;

// Returns the kB number after "field:" in this process's /proc status, read fresh on each call, or
// -1 when the field is absent.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

// Runs in a forked child as the download site and never returns; every route shares one 64 KiB
// piece of 'b' bytes, so the site itself holds little.
[[noreturn]] void serve(int port_pipe, std::size_t build_bytes) {
  httplib::Server server;
  const std::string piece(64 * 1024, 'b');
  auto with_length = [&](std::size_t size) {
    // With a fixed size httplib sends a Content-Length and keeps calling the provider until size
    // bytes are out; each call writes at most one piece, whatever the offset.
    return [&piece, size](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(size, "application/octet-stream",
                               [&piece](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 (void)offset;
                                 return sink.write(piece.data(), std::min(length, piece.size()));
                               });
    };
  };
  auto chunked = [&](std::size_t size) {
    return [&piece, size](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [&piece, size](std::size_t offset, httplib::DataSink& sink) {
                                         // A chunked answer carries no length, so the provider
                                         // ends the body itself once offset reaches size, writing
                                         // a short last piece when fewer than 64 KiB remain.
                                         if (offset >= size) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(piece.data(), std::min(size - offset, piece.size()));
                                       });
    };
  };
  server.Get("/build", with_length(build_bytes));
  server.Get("/over-cap", with_length(kBuildBodyCap + (64 << 20)));
  server.Get("/over-cap-chunked", chunked(kBuildBodyCap + (64 << 20)));
  // The port is picked freely and sent down the pipe so the parent can build its URLs; a failed
  // write ends the child at once.
  const int port = server.bind_to_any_port("127.0.0.1");
  if (::write(port_pipe, &port, sizeof port) != sizeof port) std::_Exit(1);
  server.listen_after_bind();
  std::_Exit(0);
}

template <class Download>
void measure(const char* name, Download download) {
  // Flushing before fork keeps buffered output from being printed by both processes.
  std::fflush(stdout);
  const pid_t child = ::fork();
  // The parent only waits, so no case's peak carries into the next.
  if (child != 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return;
  }
  // VmHWM is the peak resident size; taking it first lets the line show what the download added.
  const long before = status_kib("VmHWM");
  std::atomic<bool> done{false};
  long peak_anon = 0, peak_file = 0;
  std::thread sampler([&] {
    while (!done) {
      peak_anon = std::max(peak_anon, status_kib("RssAnon"));
      peak_file = std::max(peak_file, status_kib("RssFile"));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto started = std::chrono::steady_clock::now();
  const std::string outcome = download();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  done = true;
  sampler.join();
  std::printf("%-34s VmHWM %7.1f MiB (%+7.1f during)  RssAnon peak %7.1f MiB  RssFile peak %7.1f MiB  %5.2f s  %s\n",
              name, status_kib("VmHWM") / 1024.0, (status_kib("VmHWM") - before) / 1024.0,
              peak_anon / 1024.0, peak_file / 1024.0, seconds, outcome.c_str());
  std::fflush(stdout);
  // _Exit skips destructors and atexit handlers, so the flush above is what gets the line out.
  std::_Exit(0);
}

struct Release {
  std::string key_pem;
  std::string signature;  // over other bytes: well-formed, so verification reads the whole build
};

std::string base64(const unsigned char* bytes, std::size_t size) {
  // libsodium's encoded length counts the terminating NUL, which pop_back then drops.
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

Release make_release() {
  if (sodium_init() < 0) std::abort();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>("x"), 1, sk);
  // The 32-byte public key is copied after a fixed 12-byte prefix, and the 44 bytes are wrapped as
  // a PEM public key.
  unsigned char der[44] = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
  std::copy(pk, pk + 32, der + 12);
  return {"-----BEGIN PUBLIC KEY-----\n" + base64(der, sizeof der) + "\n-----END PUBLIC KEY-----\n",
          base64(sig, sizeof sig)};
}

const Release& release() {
  // Made once; main calls this before any measuring fork, so each child inherits the key and
  // signature already made.
  static const Release r = make_release();
  return r;
}

UpdateInfo info_for(const std::string& url) {
  UpdateInfo info;
  info.url = url;
  info.signature = release().signature;
  return info;
}

std::string into_file(const std::string& url) {
  // The download streams into an unnamed file in /var/tmp that is gone once closed.
  const int file = ::open("/var/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  auto got = download_and_verify_into(file, release().key_pem, info_for(url));
  // The end offset is the number of bytes written, reported in whole MiB when the download fails.
  const off_t size = ::lseek(file, 0, SEEK_END);
  ::close(file);
  if (!got) return got.error().to_string() + " (" + std::to_string(size >> 20) + " MiB written)";
  return got ? "ok" : got.error().to_string();
}

std::string in_memory(const std::string& url) {
  auto got = download_and_verify(release().key_pem, info_for(url));
  return got ? "ok" : got.error().to_string();
}

}  // namespace

int main(int argc, char** argv) {
  // Build size in MiB, shifted left by 20 for bytes: the default 256 gives 268435456.
  const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return 1;
  const pid_t site = ::fork();
  // The site is forked before any case, so its memory stays out of every measured child.
  if (site == 0) serve(pipe_fds[1], mib << 20);
  int port = 0;
  if (::read(pipe_fds[0], &port, sizeof port) != sizeof port || port <= 0) return 1;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  (void)release();
  std::printf("build of %zu MiB; cap %zu MiB; over-cap answers are cap + 64 MiB\n", mib,
              kBuildBodyCap >> 20);
  measure("streamed into a file", [&] { return into_file(base + "/build"); });
  measure("held in memory (the former way)", [&] { return in_memory(base + "/build"); });
  measure("over cap, Content-Length", [&] { return into_file(base + "/over-cap"); });
  measure("over cap, chunked", [&] { return into_file(base + "/over-cap-chunked"); });
  measure("over cap, chunked, in memory", [&] { return in_memory(base + "/over-cap-chunked"); });
  ::kill(site, SIGTERM);
  ::waitpid(site, nullptr, 0);
  return 0;
}
