/*
 * Checks read_manifest, which accepts an update manifest as a JSON object or as a positional
 * array. Optional text fields default to empty strings, unknown object keys are skipped and
 * invalid UTF-8 is replaced rather than refused. A failure carries the reader's message with line
 * and column, and the tests compare that text verbatim.
 */
#include "updater/manifest.hpp"

#include <gtest/gtest.h>

namespace quilora::updater {
namespace {

// Folds a result into "ok" or its message, so each case compares a single string.
std::string error_of(std::string_view body) {
  const auto manifest = read_manifest(body);
  return manifest ? std::string("ok") : manifest.error().message;
}

TEST(ReadManifest, ObjectFormWithUnknownKeysSkipped) {
  const auto manifest = read_manifest(R"({
    "pub_date": "2024-05-01T10:00:00Z", "version": " 0.3.0 ", "extra": {"any": [1, null]},
    "notes": "Faster start", "channel": "stable",
    "platforms": {
      "linux-x86_64": {"url": "https://dl/q.AppImage", "file": "q.AppImage", "sha256": "ab",
                       "signature": "c2ln", "size": 12},
      "Linux-x86_64": {"file": "other"}
    }})");
  ASSERT_TRUE(manifest.has_value()) << manifest.error().message;
  // The version is kept verbatim, surrounding spaces included.
  EXPECT_EQ(manifest->version, " 0.3.0 ");
  EXPECT_EQ(manifest->channel, "stable");
  EXPECT_EQ(manifest->notes, "Faster start");
  EXPECT_EQ(manifest->pub_date, "2024-05-01T10:00:00Z");
  // Platform keys are case-sensitive, so both spellings are kept as separate entries.
  ASSERT_EQ(manifest->platforms.size(), 2u);
  const PlatformAsset& asset = manifest->platforms.at("linux-x86_64");
  EXPECT_EQ(asset.file, "q.AppImage");
  EXPECT_EQ(asset.sha256, "ab");
  EXPECT_EQ(asset.signature, "c2ln");
  EXPECT_EQ(asset.url, "https://dl/q.AppImage");
}

TEST(ReadManifest, DefaultsArrayFormAndRepeatedPlatformKeys) {
  const auto alone = read_manifest(R"({"version":"1.0.0"})");
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(alone->channel, "");
  EXPECT_EQ(alone->notes, "");
  EXPECT_EQ(alone->pub_date, "");
  EXPECT_TRUE(alone->platforms.empty());

  // In array form, version and channel come first, then two more strings and the platforms map.
  // Each asset is likewise positional, in the order file, sha256, signature, url, as the "fsgu"
  // join shows.
  const auto array =
      read_manifest(R"(["1.0.0","beta","n","d",{"linux-x86_64":["f","s","g","u"]}])");
  ASSERT_TRUE(array.has_value()) << array.error().message;
  EXPECT_EQ(array->channel, "beta");
  const PlatformAsset& asset = array->platforms.at("linux-x86_64");
  EXPECT_EQ(asset.file + asset.sha256 + asset.signature + asset.url, "fsgu");

  // Trailing elements may be left out, but an empty array is refused because the version is
  // required.
  const auto short_array = read_manifest(R"(["1.0.0","beta"])");
  ASSERT_TRUE(short_array.has_value());
  EXPECT_EQ(short_array->notes, "");

  // A repeated platform key keeps its last value, whereas a repeated top-level field is an error.
  const auto twice = read_manifest(
      R"({"version":"1","platforms":{"linux-x86_64":{"file":"a"},"linux-x86_64":{"file":"b"}}})");
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->platforms.at("linux-x86_64").file, "b");
}

TEST(ReadManifest, InvalidUtf8BecomesReplacementCharacters) {
  // \xff is never valid and \xc3 starts a sequence that 'z' breaks, so each becomes one U+FFFD.
  const auto manifest = read_manifest("{\"version\":\"1\",\"notes\":\"a\xff\xc3z\"}");
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->notes, "a\uFFFD\uFFFDz");
}

TEST(ReadManifest, RefusesWithTheReadersTexts) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n", "EOF while parsing a value at line 2 column 0"},
      {"{}", "missing field `version` at line 1 column 2"},
      {R"({"Version":"1"})", "missing field `version` at line 1 column 15"},
      {"[]", "invalid length 0, expected struct Manifest with 5 elements at line 1 column 2"},
      {R"({"version":"1","platforms":{"x":[]}})",
       "invalid length 0, expected struct PlatformAsset with 4 elements at line 1 column 34"},
      {R"({"version":"1","platforms":{"x":{}}})", "missing field `file` at line 1 column 34"},
      {R"({"version":null})", "invalid type: null, expected a string at line 1 column 15"},
      {R"({"version":"1","platforms":null})",
       "invalid type: null, expected a map at line 1 column 31"},
      {R"({"version":"1","platforms":{"x":5}})",
       "invalid type: integer `5`, expected struct PlatformAsset at line 1 column 33"},
      {"null", "invalid type: null, expected struct Manifest at line 1 column 4"},
      {R"({"version":"1","version":"2"})", "duplicate field `version` at line 1 column 24"},
      {R"(["1","c","n","d",{},6])", "trailing characters at line 1 column 21"},
      {R"({"version":"1"} x)", "trailing characters at line 1 column 17"},
      {"\xEF\xBB\xBF{\"version\":\"1\"}", "expected value at line 1 column 1"},
  };
  for (const auto& [body, message] : cases) EXPECT_EQ(error_of(body), message) << body;
}

// Here platforms is an array where a map is expected, and the asset's file is a number.
TEST(ReadManifest, MalformedPlatformsFailEvenWhenNotNewer) {
  // The whole document is read: a bad "platforms" value is never mistaken for "up to date".
  EXPECT_NE(error_of(R"({"version":"0.0.1","platforms":[{"file":1}]})"), "ok");
}

}  // namespace
}  // namespace quilora::updater
