/*
 * Checks the AES, DES, MD5 and UTF-8 helpers and the loading of the keys they depend on. The
 * fixture-based tests use the fixed keys installed by SetUp, so the default calls and the calls
 * with explicit keys must agree. The tests that load key resources instead point the process-wide
 * ResManager at another folder and put the saved paths back at the end, since later tests share
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StorageFixture.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/Log.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

class CryptoUtilTest : public xq::framework::storagetest::StorageTest {};

TEST_F(CryptoUtilTest, AesAndDesTextRoundTrips) {
  const std::string text = R"({"Version":"1.2.0","TVMode":true,"名称":"象棋"})";
  auto a = AESUtil::DefaultEncrypt(text);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(AESUtil::DefaultDecrypt(*a), text);
  EXPECT_EQ(AESUtil::Decrypt(*a, kAesKey, kAesIv), text);

  auto d = DESUtil::DefaultEncrypt(text);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(DESUtil::DefaultDecrypt(*d), text);
  EXPECT_EQ(DESUtil::Decrypt(*d, kDesKey, kDesIv), text);
  // Line breaks before and within the Base64 text must be skipped when decoding.
  EXPECT_EQ(DESUtil::DefaultDecrypt("\n" + d->substr(0, 8) + "\r\n" + d->substr(8)), text);
}

TEST_F(CryptoUtilTest, DecryptRefusesWhatIsNotItsCipherText) {
  auto d = *DESUtil::DefaultEncrypt("config");
  EXPECT_FALSE(DESUtil::DefaultDecrypt("not base64!"));
  EXPECT_FALSE(DESUtil::DefaultDecrypt(""));
  // A wrong key may give no value or just other bytes, so the test asks only that the plain text
  // does not come back.
  EXPECT_FALSE(DESUtil::Decrypt(d, "wrongkey", kDesIv).value_or("") == "config");
  EXPECT_FALSE(AESUtil::Decrypt("AAAA", kAesKey, kAesIv));  // 3 bytes: not whole blocks
  // Five bytes is not an AES key length, so encryption gives no value instead of padding the key.
  EXPECT_FALSE(AESUtil::Encrypt("x", "short", kAesIv));
}

TEST(Md5Util, DigestsAndCaseInsensitiveCompare) {
  EXPECT_EQ(MD5Util::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Util::GetMD5("ShowHint").size(), 32u);
  EXPECT_TRUE(MD5Util::EqualIgnoreCase("D41D8cd98f", "d41d8CD98F"));
  EXPECT_FALSE(MD5Util::EqualIgnoreCase("d41d", "d41e"));
  // A matching prefix is not enough; the lengths must agree too.
  EXPECT_FALSE(MD5Util::EqualIgnoreCase("d41d", "d41d8"));
  EXPECT_FALSE(MD5Util::GetMD5ForFile("/nonexistent/file").has_value());
}

TEST(Utf8, Validation) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"象棋", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong '/'
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},
      {"\xFF", false},
  };
  for (const auto& [s, ok] : cases) EXPECT_EQ(IsValidUtf8(s), ok) << s;
}

TEST(SecurityKeys, ResourceTextParsing) {
  // Only the first '=' splits a line, so "key=abc=def" gives the value "abc=def". The comment line
  // is skipped and the carriage returns do not end up in the values.
  auto p = ParseKeyResource("# comment\r\nkey=abc=def\r\niv=12345678\r\n");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->key, "abc=def");
  EXPECT_EQ(p->iv, "12345678");
  // Both entries are required; a key without an iv gives no result.
  EXPECT_FALSE(ParseKeyResource("key=only").has_value());
  EXPECT_FALSE(ParseKeyResource("").has_value());
}

// The app's own key resources must load with usable sizes, or every stored
// preference and the client configuration would be unreadable.
TEST(SecurityKeys, ShippedResourcesLoad) {
  // Forgets keys held in memory, so that Get has to load them from the assets folder set below.
  ResetSecurityKeys();
  auto saved = xq::runtime::ResManager::Ins().paths();
  auto paths = saved;
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
  auto aes = AESKey::Get();
  auto des = DESKey::Get();
  ASSERT_TRUE(aes.has_value());
  ASSERT_TRUE(des.has_value());
  // An AES iv is one 16-byte block; a DES key is 8 bytes.
  EXPECT_EQ(AESKey::DefaultIV()->size(), 16u);
  EXPECT_EQ(DESKey::DefaultKey()->size(), 8u);
  EXPECT_EQ(AESUtil::DefaultDecrypt(*AESUtil::DefaultEncrypt("lang")), "lang");
  ResetSecurityKeys();
  xq::runtime::ResManager::Reset(saved);
}

TEST_F(CryptoUtilTest, KeyResourceOfTheWrongSizeIsRefusedOnce) {
  std::filesystem::create_directories(dir() / "assets");
  // "tooshort" is 8 bytes and "alsoshort" is 9, while AES needs a key of 16, 24 or 32 bytes and an
  // iv of 16.
  std::ofstream(dir() / "assets" / "BadKey.txt") << "key=tooshort\niv=alsoshort\n";
  auto saved = xq::runtime::ResManager::Ins().paths();
  auto paths = saved;
  paths.assetsDir = (dir() / "assets").string();
  paths.persistentDataDir = dir().string();
  xq::runtime::ResManager::Reset(paths);

  LogCapture cap;
  EXPECT_FALSE(AESKey::Get("BadKey").has_value());
  EXPECT_FALSE(AESKey::Key("BadKey").has_value());
  // Two lookups leave one message: the second fails without logging again.
  EXPECT_EQ(cap.Count(LogLevel::Error, "wrong size"), 1);
  xq::runtime::ResManager::Reset(saved);
}
