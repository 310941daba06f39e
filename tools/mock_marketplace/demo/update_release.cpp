/*
 * Builds the demo update channel once at start and then serves it. prepare reads the offered
 * build, hashes it with SHA-256, signs it with the Ed25519 key and keeps the bytes in a shared
 * string. answer then serves either a freshly built manifest or that string. The only state that
 * changes after prepare is offer_taken_, set when the build is fetched, and manifest reads it to
 * choose between the offered version and the current one.
 */
#include "tools/mock_marketplace/demo/update_release.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/hex.hpp"

namespace quilora::mock {
namespace {

using Bytes = std::string;

platform::Expected<Bytes, std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return platform::unexpected("cannot read " + path.string());
  // Reads the whole file as raw bytes. A failed open or a hard read error becomes an error naming
  // the path.
  Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return platform::unexpected("cannot read " + path.string());
  return bytes;
}

std::string base64(const unsigned char* data, std::size_t size) {
  // Base64 needs four characters for each started group of three bytes, so a 64-byte signature
  // gives 4 * 22 = 88. The result is cut to the length the encoder reports.
  std::string out(4 * ((size + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

platform::Expected<std::string, std::string> sha256_hex(const Bytes& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    return platform::unexpected(std::string("SHA-256 failed"));
  }
  // SHA-256 yields 32 bytes, so the text is 64 hex digits.
  return platform::text::lower_hex(std::span<const unsigned char>(digest, length));
}

// An Ed25519 signature over the whole build, base64 as the manifest carries it.
platform::Expected<std::string, std::string> sign(const std::filesystem::path& key_file, const Bytes& build) {
  auto pem = read_file(key_file);
  if (!pem) return platform::unexpected(pem.error());
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())),
                                                &BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
  // A key that fails to parse and a key of another type are both refused with the same message.
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
    return platform::unexpected(key_file.string() + " is not an Ed25519 private key");
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char signature[64];
  std::size_t length = sizeof signature;
  // Ed25519 signs the message itself in one pass, so no digest is named at init, and its signature
  // is 64 bytes.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(build.data()),
                     build.size()) != 1) {
    return platform::unexpected(std::string("signing the build failed"));
  }
  return base64(signature, length);
}

std::string today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // UTC time in the form "YYYY-MM-DDTHH:MM:SSZ", which fits in the 32-byte buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

platform::Expected<std::unique_ptr<DemoUpdateRelease>, std::string> DemoUpdateRelease::prepare(
    const DemoUpdateOptions& options) {
  std::unique_ptr<DemoUpdateRelease> release(new DemoUpdateRelease());
  release->current_version_ = options.current_version;
  release->offered_version_ = options.offered_version;
  // With no version to offer, the release has no build and only ever serves the current-version
  // manifest.
  if (!options.offered_version) return release;
  if (!options.build_file) {
    return platform::unexpected(std::string("offering an update needs the build to offer (--update-build FILE)"));
  }
  auto build = read_file(*options.build_file);
  if (!build) return platform::unexpected(build.error());
  auto digest = sha256_hex(*build);
  if (!digest) return platform::unexpected(digest.error());
  auto signature = sign(options.key_file, *build);
  if (!signature) return platform::unexpected(signature.error());
  release->sha256_hex_ = *digest;
  release->signature_base64_ = *signature;
  // Shared so that each download reply hands out this same string.
  release->build_ = std::make_shared<const std::string>(std::move(*build));
  return release;
}

std::string DemoUpdateRelease::manifest(const std::string& base_url) const {
  nlohmann::json manifest = {{"version", current_version_},
                             {"channel", "demo"},
                             {"notes", "The demo marketplace's own build"},
                             {"pub_date", today()}};
  // The offered version and its platform entry appear until the build is first fetched, after
  // which the manifest is the plain current-version one again. pub_date is the time of each call,
  // not of prepare.
  if (offered_version_ && !offer_taken_) {
    manifest["version"] = *offered_version_;
    manifest["notes"] = "A demo update: the same program, signed with the demo key";
    manifest["platforms"] = {{"linux-x86_64",
                              {{"file", std::string(kBuildName)},
                               {"sha256", sha256_hex_},
                               {"signature", signature_base64_},
                               {"url", base_url + "/downloads/" + std::string(kBuildName)}}}};
  }
  return manifest.dump();
}

std::optional<FileReply> DemoUpdateRelease::answer(std::string_view path, const std::string& base_url) {
  if (path == "/downloads/latest.json") {
    return FileReply{200, "application/json", std::make_shared<const std::string>(manifest(base_url))};
  }
  if (build_ && path == "/downloads/" + std::string(kBuildName)) {
    // The flag is set as the build reply is handed back, before its bytes are sent, so any
    // manifest fetched after that no longer offers the update.
    offer_taken_ = true;
    return FileReply{200, "application/octet-stream", build_};
  }
  return std::nullopt;
}

}  // namespace quilora::mock
