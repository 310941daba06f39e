/*
 * Tests the updater's verification layer: strict base64 decoding, PEM body extraction, public-key
 * decoding and verify_build, which checks an optional SHA-256 text and then an Ed25519 signature
 * over the build bytes. Every failure is matched by its exact error text, so those messages are
 * part of what the tests pin down. The VerifyBuild fixture makes a fresh key and a small script
 * build per test, and signed_info yields manifest fields that pass. Each test then spoils one
 * field or the key. Strictness is probed with a malleable s, small-order points and non-canonical
 * keys, and published vectors check that outside signatures verify.
 */
#include "updater/verify.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "tests/updater/support/signing_key.hpp"
#include "updater/base64.hpp"
#include "updater/public_key.hpp"
#include "updater/release_settings.hpp"

namespace quilora::updater {
namespace {

using testing::base64_encode;
using testing::bytes_of;
using testing::pem;
using testing::SigningKey;

// Sizes the output at half the text length, so "af82" gives two bytes and the empty message of the
// first vector gives an empty vector.
std::vector<std::uint8_t> from_hex(std::string_view hex) {
  std::vector<std::uint8_t> out(hex.size() / 2);
  if (out.empty()) return out;  // no buffer to hand over: data() would be null
  sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, nullptr, nullptr);
  return out;
}

// Folds success into "ok" and failure into the error's text, so every outcome of verify_build
// compares as one string.
std::string error_text(const platform::Expected<void, UpdateError>& result) {
  return result ? std::string("ok") : result.error().to_string();
}

// Symbol numbers in the messages are byte values and offsets are zero-based, so '\n' is reported
// as 10 at offset 4 and '-' as 45. Padding inside the text, as in "Zg==Zg==", fails on the first
// '=' at offset 2. Unpadded or over-padded input is refused, and the "last symbol" cases carry set
// bits that the decoded bytes would not use.
TEST(Base64, DecodesStrictlyWithItsMessages) {
  struct Case {
    std::string input;
    std::string result;  // decoded text, or the error message
  };
  const Case cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"},
      {"Zm9v\nYg==", "Invalid symbol 10, offset 4."},
      {"Zm9v-g==", "Invalid symbol 45, offset 4."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},
      {"Zm9vY", "Invalid input length: 5"},
      {"Zg", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zm9v====", "Invalid padding"},
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
  };
  for (const auto& c : cases) {
    // The error side of decode_base64 is a plain string, so it drops straight into got.
    const auto decoded = decode_base64(c.input);
    const std::string got =
        decoded ? std::string(decoded->begin(), decoded->end()) : decoded.error();
    EXPECT_EQ(got, c.result) << "input " << c.input;
  }
}

TEST(PemBodyLines, DropsMarkersAndKeepsEverythingElse) {
  // A line is dropped as a marker even when indented and whatever its label, \r before \n is
  // removed, and indentation and empty lines in the body are kept.
  const auto lines = pem_body_lines("-----BEGIN X-----\r\n  AAA\r\n\n  -----END Y\nBBB");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "  AAA");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "BBB");
  // A trailing newline does not add an empty last line.
  EXPECT_TRUE(pem_body_lines("A\n").size() == 1);
}

// Holds a fresh key and a small shell-script build; signed_info gives fields that verify, and each
// test changes one of them.
class VerifyBuild : public ::testing::Test {
 protected:
  SigningKey key = SigningKey::generate();
  std::vector<std::uint8_t> build = bytes_of("#!/bin/sh\necho new build\n");

  UpdateInfo signed_info() const {
    UpdateInfo info;
    info.file = "quilora.AppImage";
    info.sha256 = sha256_hex(build);
    info.signature = key.sign_base64(build);
    return info;
  }
  std::string verify(const UpdateInfo& info) const {
    return error_text(verify_build(key.public_pem(), info, build));
  }
  std::string verify_with_key(const std::string& public_pem) const {
    return error_text(verify_build(public_pem, signed_info(), build));
  }
};

// An empty digest text skips the comparison, and surrounding whitespace and upper case are
// accepted.
TEST_F(VerifyBuild, DigestIsTestedOnlyWhenGivenAndComparedAfterTrimming) {
  const std::string digest = sha256_hex(build);
  ASSERT_EQ(digest.size(), 64u);
  UpdateInfo info = signed_info();

  for (const std::string& accepted : {digest, std::string(""), "  " + digest + "\n"}) {
    info.sha256 = accepted;
    EXPECT_EQ(verify(info), "ok") << accepted;
  }
  info.sha256 = digest;
  for (char& c : info.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(verify(info), "ok");

  // A lone space is refused although it trims to nothing: only text that is already empty skips
  // the check. The message quotes the text exactly as given, next to the computed lowercase
  // digest.
  for (const std::string& refused :
       {"sha256:" + digest, std::string(" "), digest.substr(1), std::string(64, '0')}) {
    info.sha256 = refused;
    EXPECT_EQ(verify(info), "hash mismatch: expected " + refused + ", got " + digest);
  }
}

TEST_F(VerifyBuild, DigestIsTestedBeforeTheSignature) {
  UpdateInfo info = signed_info();
  info.sha256 = "00";
  info.signature = "";
  // With both fields broken, the hash mismatch is reported, so the digest is compared before the
  // signature is looked at.
  EXPECT_EQ(verify(info).rfind("hash mismatch: ", 0), 0u);
}

TEST_F(VerifyBuild, AcceptsBothKeyFormsAndLenientPemLayout) {
  const std::string spki64 = base64_encode(testing::spki(key.public_key));
  const std::string raw64 = base64_encode(key.public_key);
  const std::string crlf =
      "-----BEGIN PUBLIC KEY-----\r\n" + spki64 + "\r\n-----END PUBLIC KEY-----\r\n";
  const std::string other_label = "-----BEGIN SOMETHING-----\n" + spki64 + "\n  -----END-----";
  const std::string split = "-----BEGIN PUBLIC KEY-----\n" + spki64.substr(0, 20) + "\n" +
                            spki64.substr(20) + "\n-----END PUBLIC KEY-----\n";
  // The raw 32-byte key and the SPKI form are both accepted, with or without PEM markers, with
  // CRLF, any labels, split body lines and whitespace around a bare base64 text.
  for (const std::string& text :
       {key.public_pem(), pem(raw64), raw64, crlf, other_label, split, "\n  " + spki64 + "  \n"}) {
    EXPECT_EQ(verify_with_key(text), "ok") << text;
  }
  // 113 = 27 for "-----BEGIN PUBLIC KEY-----\n", 60 base64 characters for the 44-byte SPKI plus a
  // newline, and 25 for the END line with its newline.
  EXPECT_EQ(key.public_pem().size(), 113u);
}

TEST_F(VerifyBuild, RefusesBadKeysWithTheirTexts) {
  const std::string spki64 = base64_encode(testing::spki(key.public_key));
  const std::string indented = "-----BEGIN PUBLIC KEY-----\n" + spki64.substr(0, 20) + "\n  " +
                               spki64.substr(20) + "\n-----END PUBLIC KEY-----\n";
  // Body lines are joined without separators, so the indenting space lands at offset 20, right
  // after the first 20 characters.
  EXPECT_EQ(verify_with_key(indented),
            "signature error: invalid PEM base64: Invalid symbol 32, offset 20.");
  EXPECT_EQ(verify_with_key(pem("@@@@")),
            "signature error: invalid PEM base64: Invalid symbol 64, offset 0.");

  std::vector<std::uint8_t> other_header = testing::spki(key.public_key);
  other_header[8] = 0x71;  // Ed448's algorithm identifier
  // The length still matches the accepted SPKI form, 44 bytes, so the refusal comes from the
  // changed header byte; the message names the decoded length.
  EXPECT_EQ(verify_with_key(pem(base64_encode(other_header))),
            "signature error: unsupported public key encoding (44 bytes)");
  // An empty body decodes to 0 bytes and "short key" to 9; neither is the 32-byte raw form nor the
  // 44-byte SPKI form.
  EXPECT_EQ(verify_with_key(pem("")), "signature error: unsupported public key encoding (0 bytes)");
  EXPECT_EQ(verify_with_key(pem(base64_encode(bytes_of("short key")))),
            "signature error: unsupported public key encoding (9 bytes)");

  const std::string not_a_point =
      "signature error: invalid public key: signature error: Cannot decompress Edwards point";
  std::array<std::uint8_t, 32> y2{};  // y = 2 has no x on the curve
  y2[0] = 2;
  std::array<std::uint8_t, 32> y_is_p{};  // y = p: a non-canonical encoding of y = 0
  y_is_p.fill(0xff);
  y_is_p[0] = 0xed;
  y_is_p[31] = 0x7f;
  std::array<std::uint8_t, 32> negative_zero_x{};  // y = 1 gives x = 0, whose sign bit must be 0
  negative_zero_x[0] = 1;
  negative_zero_x[31] = 0x80;
  // Each encoding has a valid length and header but is not accepted as a curve point, and all fail
  // with the same text.
  for (const auto& bad : {y2, y_is_p, negative_zero_x}) {
    EXPECT_EQ(verify_with_key(pem(base64_encode(testing::spki(bad)))), not_a_point);
  }
}

TEST_F(VerifyBuild, RefusesMalformedSignatureTexts) {
  UpdateInfo info = signed_info();
  const std::string good = info.signature;

  // An empty text decodes to zero bytes and fails the length check, as does a 63-byte one.
  info.signature = "";
  EXPECT_EQ(verify(info), "signature error: invalid signature length: signature error");
  info.signature =
      base64_encode(bytes_of("sixty-three bytes are not enough for an ed25519 signature!!!!!!"));
  EXPECT_EQ(verify(info), "signature error: invalid signature length: signature error");

  // A newline inside the text is refused at its offset, 40, while whitespace around the whole text
  // is trimmed.
  info.signature = good.substr(0, 40) + "\n" + good.substr(40);
  EXPECT_EQ(verify(info),
            "signature error: invalid base64 signature: Invalid symbol 10, offset 40.");

  info.signature = "\t" + good + "\n";
  EXPECT_EQ(verify(info), "ok");
}

TEST_F(VerifyBuild, SignatureMustCoverExactlyTheseBytesUnderThisKey) {
  const std::string mismatch = "signature error: signature does not match artifact";
  UpdateInfo info = signed_info();

  // Neither the hex digest text nor the raw 32-byte digest counts: the signature must be over the
  // build bytes themselves.
  info.signature = key.sign_base64(bytes_of(sha256_hex(build)));
  EXPECT_EQ(verify(info), mismatch) << "a signature over the digest is not one over the build";

  std::vector<std::uint8_t> digest_bytes(crypto_hash_sha256_BYTES);
  crypto_hash_sha256(digest_bytes.data(), build.data(), build.size());
  info.signature = key.sign_base64(digest_bytes);
  EXPECT_EQ(verify(info), mismatch);

  info = signed_info();
  // A valid signature under another key is refused with the same text as a wrong message.
  EXPECT_EQ(verify_with_key(SigningKey::generate().public_pem()), mismatch);

  // An empty build with its digest text cleared verifies against a signature over no bytes, and
  // that signature does not carry over to the real build.
  std::vector<std::uint8_t> empty;
  info.sha256.clear();
  info.signature = key.sign_base64(empty);
  EXPECT_EQ(error_text(verify_build(key.public_pem(), info, empty)), "ok");
  EXPECT_EQ(verify(info), mismatch);
}

// Scalar addition of the group order L to a little-endian 32-byte s.
std::array<std::uint8_t, 32> add_group_order(std::span<const std::uint8_t> s) {
  static constexpr std::uint8_t kL[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58,
                                          0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
                                          0,    0,    0,    0,    0,    0,    0,    0,
                                          0,    0,    0,    0,    0,    0,    0,    0x10};
  // Adds byte by byte from the least significant end: each byte keeps the low 8 bits of s[i] +
  // kL[i] + carry, and the bit above goes on to the next byte. A byte sum of 0x10d stores 0x0d and
  // carries 1. Any carry out of byte 31 is dropped.
  std::array<std::uint8_t, 32> sum{};
  unsigned carry = 0;
  for (std::size_t i = 0; i < 32; ++i) {
    carry += static_cast<unsigned>(s[i]) + kL[i];
    sum[i] = static_cast<std::uint8_t>(carry);
    carry >>= 8;
  }
  return sum;
}

TEST_F(VerifyBuild, StrictFormRefusesMalleableAndSmallOrderSignatures) {
  const std::string mismatch = "signature error: signature does not match artifact";

  // s + L is the same scalar modulo L: a lax verifier accepts it.
  auto signature = key.sign(build);
  // The last 32 bytes of a signature are s and the first 32 are R, so only s is replaced.
  const auto s_plus_l = add_group_order(std::span(signature).subspan(32));
  std::copy(s_plus_l.begin(), s_plus_l.end(), signature.begin() + 32);
  UpdateInfo info = signed_info();
  info.signature = base64_encode(signature);
  EXPECT_EQ(verify(info), mismatch);

  // Identity as key and as R with s = 0 satisfies [s]B = R + [k]A for every message.
  std::array<std::uint8_t, 32> identity{};
  identity[0] = 1;
  // R is the identity encoding in the first 32 bytes, and s is all zeros in the last 32.
  std::array<std::uint8_t, 64> forged{};
  forged[0] = 1;
  info.signature = base64_encode(forged);
  const std::string identity_key = pem(base64_encode(testing::spki(identity)));
  EXPECT_EQ(error_text(verify_build(identity_key, info, build)), mismatch);

  // A small-order R (the identity) with a genuine key.
  EXPECT_EQ(verify(info), mismatch);

  // A point of order 2 (y = -1) as the key.
  std::array<std::uint8_t, 32> order_two{};
  // The key decodes, so the refusal comes at signature checking and gives the mismatch text rather
  // than a key error.
  order_two.fill(0xff);
  order_two[0] = 0xec;
  order_two[31] = 0x7f;
  EXPECT_EQ(error_text(verify_build(pem(base64_encode(testing::spki(order_two))), info, build)),
            mismatch);
}

TEST(VerifyBuildVectors, AcceptsRfc8032Ed25519Vectors) {
  struct Vector {
    const char* seed;
    const char* public_key;
    const char* message;
    const char* signature;
  };
  const Vector vectors[] = {
      {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
       "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
       "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf"
       "9b46bd25bf5f0595bbe24655141438e7a100b"},
      {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
       "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
       "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f"
       "11d8c387b2eaeb4302aeeb00d291612bb0c00"},
      {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
       "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
       "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984"
       "dc6594a7c15e9716ed28dc027beceea1ec40a"},
      {"833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
       "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3f"
       "eebbd454d4423643ce80e2a9ac94fa54ca49f",
       "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c6643"
       "1e0303dca179c138ac17ad9bef1177331a704"},
  };
  // The digest is set to match each message, so the signature check is what the vector exercises.
  for (const auto& v : vectors) {
    const auto public_key = from_hex(v.public_key);
    const auto message = from_hex(v.message);
    UpdateInfo info;
    info.sha256 = sha256_hex(message);
    info.signature = base64_encode(from_hex(v.signature));
    EXPECT_EQ(error_text(verify_build(pem(base64_encode(public_key)), info, message)), "ok")
        << v.public_key;

    // One appended zero byte, with the digest cleared, leaves only the signature to refuse the
    // message.
    auto tampered = message;
    tampered.push_back(0);
    info.sha256.clear();
    EXPECT_EQ(error_text(verify_build(pem(base64_encode(public_key)), info, tampered)),
              "signature error: signature does not match artifact");
  }
}

TEST(ReleaseSettings, BuiltInKeyIsAnEd25519PemOfTheStandardShape) {
  const std::string_view key = UPDATE_PUBLIC_KEY;
  // The built-in key has the same 113-character layout as a generated one, and it must also
  // decode.
  EXPECT_EQ(key.size(), 113u);
  EXPECT_TRUE(key.starts_with("-----BEGIN PUBLIC KEY-----\n"));
  EXPECT_TRUE(key.ends_with("\n-----END PUBLIC KEY-----\n"));
  EXPECT_TRUE(decode_public_key(key).has_value());
  // The manifest is fetched over https from a path ending in /downloads/latest.json.
  EXPECT_TRUE(MANIFEST_URL.starts_with("https://"));
  EXPECT_TRUE(MANIFEST_URL.ends_with("/downloads/latest.json"));
}

}  // namespace
}  // namespace quilora::updater
