/*
 * Checks the crypto helpers against published vectors and by round trips: Base64, MD5, AES and DES
 * in CBC mode, and raw deflate. Bad input is expected to give an empty optional and not an
 * exception or partial output, so the tests keep a refusal apart from a valid empty result. Unhex
 * and Hex let binary vectors be written and compared as text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"
#include "runtime/crypto/Deflate.h"
#include "runtime/crypto/Digest.h"

using namespace xq::runtime;

namespace {

std::string Unhex(std::string_view hex) {
  std::string out;
  // Stops before an unpaired last digit, so "abc" gives the single byte 0xab.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char d[] = "0123456789abcdef";
  std::string out;
  // The bytes are read as unsigned char because a negative char shifted right would index before
  // the table. 0xab gives index 10, then 11.
  for (unsigned char c : bytes) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

}  // namespace

TEST(Crypto, InitLoadsBothProviders) { EXPECT_TRUE(CryptoInit()); }

TEST(Base64, KnownVectorsRoundTrip) {
  // The last case passes its length, since a string built from the bare literal would end at its
  // leading zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    // Base64Decode gives an optional, so the first case also requires that empty text decodes to
    // an empty string and not to a failure.
    EXPECT_EQ(Base64Decode(encoded), plain) << encoded;
  }
}

TEST(Base64, DecodeSkipsWhitespace) { EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\n"), "foobar"); }

TEST(Base64, DecodeRefusesMalformedText) {
  // Covers a missing pad, a foreign character, too much padding, data after a pad, a pad at the
  // front, and padding that ends one group while another follows.
  for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg=a", "=Zg=", "Zm=vYg==", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Md5, KnownVectors) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Md5, FileDigestMatchesBytesAndMissingFileGivesNothing) {
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  auto path = std::filesystem::temp_directory_path() / ("xq_md5_" + std::to_string(::getpid()));
  std::string content(200000, 'x');
  content += "tail";
  // The temporary stream is closed at the end of this statement, so the whole content is on disk
  // before it is hashed.
  std::ofstream(path, std::ios::binary) << content;
  EXPECT_EQ(Md5HexOfFile(path), Md5Hex(content));
  std::filesystem::remove(path);
  EXPECT_FALSE(Md5HexOfFile(path).has_value());
}

// NIST SP 800-38A, CBC example vectors, first block.
TEST(Aes, KnownAnswerForEachKeySize) {
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = Unhex("6bc1bee22e409f96e93d7e117393172a");
  // Keys of 16, 24 and 32 bytes: the key's length picks the AES variant. The plain text is exactly
  // one block, so zero padding adds nothing and the output can be compared whole.
  const std::pair<const char*, const char*> cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
  };
  for (const auto& [key, cipher] : cases) {
    auto c = AesCbcZeroEncrypt(plain, Unhex(key), iv);
    ASSERT_TRUE(c.has_value()) << key;
    EXPECT_EQ(Hex(*c), cipher);
    EXPECT_EQ(AesCbcZeroDecrypt(*c, Unhex(key), iv), plain);
  }
}

TEST(Aes, ZeroPaddingLengthsAndTrailingZerosDropped) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  const std::string iv = "fedcba9876543210";
  // Pairs of plain and cipher length. Padding fills up to the next multiple of 16 and adds no
  // block when the text already fits: 17 becomes 32, 16 stays 16, and empty stays empty.
  const std::pair<std::size_t, std::size_t> sizes[] = {
      {0, 0}, {1, 16}, {16, 16}, {17, 32}, {32, 32}};
  for (auto [in, out] : sizes) {
    std::string plain(in, 'a');
    auto c = AesCbcZeroEncrypt(plain, key, iv);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->size(), out) << in;
    EXPECT_EQ(AesCbcZeroDecrypt(*c, key, iv), plain);
  }
  // Zero padding cannot be told from zeros in the data, so four bytes go in and two come back.
  // Data that may end in zero bytes does not survive this pair of functions.
  auto c = AesCbcZeroEncrypt(std::string("ab\0\0", 4), key, iv);
  EXPECT_EQ(AesCbcZeroDecrypt(*c, key, iv), "ab");
  c = AesCbcZeroEncrypt("象棋 xiangqi", key, iv);
  EXPECT_EQ(AesCbcZeroDecrypt(*c, key, iv), "象棋 xiangqi");
}

TEST(Aes, RefusesBadKeyIvOrCipherLength) {
  const std::string key16(16, 'k'), iv16(16, 'i');
  // An AES key has 16, 24 or 32 bytes, its IV 16, and a CBC cipher text a multiple of 16. A key of
  // the wrong length is refused, not cut or filled up.
  EXPECT_FALSE(AesCbcZeroEncrypt("x", std::string(15, 'k'), iv16));
  EXPECT_FALSE(AesCbcZeroEncrypt("x", std::string(33, 'k'), iv16));
  EXPECT_FALSE(AesCbcZeroEncrypt("x", key16, std::string(8, 'i')));
  EXPECT_FALSE(AesCbcZeroDecrypt(std::string(15, 'c'), key16, iv16));
}

// The classic single-block DES example (key 133457799BBCDFF1); CBC with a zero
// IV equals ECB for the first block, and PKCS#7 adds a whole block after it.
TEST(Des, KnownAnswerAndPkcs7Padding) {
  const std::string key = Unhex("133457799bbcdff1");
  const std::string iv(8, '\0');
  const std::string plain = Unhex("0123456789abcdef");
  auto c = DesCbcEncrypt(plain, key, iv);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(c->size(), 16u);
  EXPECT_EQ(Hex(c->substr(0, 8)), "85e813540f0ab405");
  EXPECT_EQ(DesCbcDecrypt(*c, key, iv), plain);
}

TEST(Des, RoundTripsTextAndRefusesWrongKeyOrShape) {
  const std::string key = "k3y-8byt", iv = "iv-8byte";
  const std::string text = R"({"Version":"1.0","TVMode":false,"名":"象棋"})";
  auto c = DesCbcEncrypt(text, key, iv);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->size() % 8, 0u);
  EXPECT_EQ(DesCbcDecrypt(*c, key, iv), text);
  // Empty text still encrypts to one full padding block, which decrypts back to empty. An empty
  // cipher text has no padding to check and is refused below.
  EXPECT_EQ(DesCbcDecrypt(*DesCbcEncrypt("", key, iv), key, iv), "");

  EXPECT_FALSE(DesCbcEncrypt(text, "short", iv));
  // One byte less leaves a length that is not a multiple of 8.
  EXPECT_FALSE(DesCbcDecrypt(c->substr(0, c->size() - 1), key, iv));
  EXPECT_FALSE(DesCbcDecrypt("", key, iv));
  // A wrong key is refused by the padding check or gives other bytes; either
  // way it never gives the text back (nor crashes).
  const std::optional<std::string> wrong = DesCbcDecrypt(*c, "other-k8", iv);
  EXPECT_NE(wrong, std::optional<std::string>(text));
}

TEST(Crypto, SafeFromManyThreads) {
  std::vector<std::thread> threads;
  // Each thread adds to its own element and the main thread reads them after the joins, so the
  // counts need no lock.
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &ok] {
      std::string text = "thread " + std::to_string(t);
      for (int i = 0; i < 50; ++i) {
        auto a = AesCbcZeroEncrypt(text, "0123456789abcdef", "fedcba9876543210");
        auto d = DesCbcEncrypt(text, "k3y-8byt", "iv-8byte");
        // a and d are tested first because the later terms dereference them.
        if (a && d && AesCbcZeroDecrypt(*a, "0123456789abcdef", "fedcba9876543210") == text &&
            DesCbcDecrypt(*d, "k3y-8byt", "iv-8byte") == text && Md5Hex(text).size() == 32) {
          ++ok[t];
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int n : ok) EXPECT_EQ(n, 50);
}

TEST(RawDeflate, KnownStreamsInflate) {
  EXPECT_EQ(RawInflate(Unhex("cb48cdc9c90700")), "hello");
  EXPECT_EQ(RawInflate(Unhex("0300")), "");
}

TEST(RawDeflate, RoundTripsAndHasNoWrapper) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "{\"P\":" + std::to_string(i) + "}";
  // The empty string must come back as a value too, not as a failed inflate.
  for (const std::string& s : {std::string(), std::string("a"), big}) {
    auto z = RawDeflate(s);
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(RawInflate(*z), s);
  }
  // A zlib header would start with 0x78.
  EXPECT_NE(static_cast<unsigned char>((*RawDeflate(big))[0]), 0x78);
  // The repeated pattern has to shrink to less than a quarter, so a stream that merely stores its
  // input would fail here.
  EXPECT_LT(RawDeflate(big)->size(), big.size() / 4);
}

TEST(RawDeflate, InflateRefusesDamagedTruncatedOrOversizedData) {
  std::string text(5000, 'q');
  auto z = *RawDeflate(text);
  // Half a stream must give nothing, not the part that could be unpacked.
  EXPECT_FALSE(RawInflate(z.substr(0, z.size() / 2)));
  EXPECT_FALSE(RawInflate("\xff\xff\xff\xff"));
  // The second argument caps the unpacked size, and the cap itself is allowed: 5000 bytes fail at
  // 4999 and pass at 5000.
  EXPECT_FALSE(RawInflate(z, 4999));
  EXPECT_EQ(RawInflate(z, 5000), text);
}
