/*
 * Checks the encrypted preference layer from both sides: values go in and out through
 * PlayerPrefsAES, while plain() shows or plants what lies in the underlying store. An entry is
 * kept under the MD5 of its name, as Base64 of the AES cipher text of the value's text form.
 * Because typed values are text underneath, one getter can read what another setter wrote.
 * Unreadable or missing entries give the caller's default.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "StorageFixture.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

class PlayerPrefsAESTest : public xq::framework::storagetest::StorageTest {};

TEST_F(PlayerPrefsAESTest, BoolIsStoredAsBase64OfAesUnderTheMd5Name) {
  ASSERT_TRUE(PlayerPrefsAES::SetBool("ShowHint", true));
  EXPECT_TRUE(PlayerPrefsAES::GetBool("ShowHint", false));

  auto stored = plain().FindString(MD5Util::GetMD5("ShowHint"));
  ASSERT_TRUE(stored.has_value());
  // Builds the expected entry by hand to pin the stored format: the text is "True" with a capital
  // T, zero-padded and enciphered with the fixture's key. A change to any of these would make
  // existing entries unreadable.
  auto cipher = xq::runtime::AesCbcZeroEncrypt("True", kAesKey, kAesIv);
  EXPECT_EQ(*stored, xq::runtime::Base64Encode(*cipher));
  // The clear name must not appear in the store, only its digest.
  EXPECT_FALSE(plain().HasKey("ShowHint"));
}

TEST_F(PlayerPrefsAESTest, ValuesReadBackThroughAFreshFileStore) {
  auto file = dir() / "prefs.txt";
  // Install returns the store it replaces, which is put back at the end of the test.
  auto previous =
      xq::runtime::PlayerPrefs::Install(std::make_shared<xq::runtime::FilePrefsStore>(file));
  PlayerPrefsAES::SetBool("AiFirst", true);
  PlayerPrefsAES::SetString("lang", "zht");
  // A second store on the same path shares no memory with the first, so the values read next can
  // come only from the file.
  xq::runtime::PlayerPrefs::Install(std::make_shared<xq::runtime::FilePrefsStore>(file));
  EXPECT_TRUE(PlayerPrefsAES::GetBool("AiFirst", false));
  EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "zht");
  xq::runtime::PlayerPrefs::Install(previous);
}

TEST_F(PlayerPrefsAESTest, TypedValuesRoundTrip) {
  // The lowest int32 has no positive counterpart in that type, so reading the digits first and
  // negating afterwards would overflow.
  PlayerPrefsAES::SetInt("i", std::numeric_limits<int32_t>::min());
  // Too large for 32 bits, so any narrowing on the way would show.
  PlayerPrefsAES::SetLong("l", 1767225600123LL);
  PlayerPrefsAES::SetBool("b", false);
  PlayerPrefsAES::SetFloat("f", 0.1f);
  PlayerPrefsAES::SetDouble("d", -2.5e-300);
  PlayerPrefsAES::SetString("s", "棋手 name");
  EXPECT_EQ(PlayerPrefsAES::GetInt("i", 1), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PlayerPrefsAES::GetLong("l", 1), 1767225600123LL);
  EXPECT_FALSE(PlayerPrefsAES::GetBool("b", true));
  // Compared exactly, so the text form must carry enough digits to restore the same float.
  EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 1), 0.1f);
  EXPECT_EQ(PlayerPrefsAES::GetDouble("d", 1), -2.5e-300);
  EXPECT_EQ(PlayerPrefsAES::GetString("s", "x"), "棋手 name");
  // The integer is stored as decimal text, which GetString returns as it is.
  EXPECT_EQ(PlayerPrefsAES::GetString("i"), "-2147483648");
}

TEST_F(PlayerPrefsAESTest, TextIsParsedOrGivesTheDefault) {
  struct Case {
    const char* text;
    int32_t asInt;   // default 7
    int64_t asLong;  // default 7
    bool asBool;     // default true
  };
  // Surrounding spaces and one sign are accepted, but the whole text must be a number: "1.5" gives
  // 7, not 1. "4294967296" is 2^32, so GetInt falls back to 7 instead of wrapping to 0, while
  // GetLong reads it. For a bool, "0" is not a false value and gives the default.
  const Case cases[] = {
      {"42", 42, 42, true},
      {" -3 ", -3, -3, true},
      {"+5", 5, 5, true},
      {"x", 7, 7, true},
      {"4294967296", 7, 4294967296LL, true},
      {"1.5", 7, 7, true},
      {"false", 7, 7, false},
      {"TRUE", 7, 7, true},
      {"False", 7, 7, false},
      {"0", 0, 0, true},
      {"+-1", 7, 7, true},
  };
  LogCapture quiet;
  for (const Case& c : cases) {
    PlayerPrefsAES::SetString("k", c.text);
    EXPECT_EQ(PlayerPrefsAES::GetInt("k", 7), c.asInt) << c.text;
    EXPECT_EQ(PlayerPrefsAES::GetLong("k", 7), c.asLong) << c.text;
    EXPECT_EQ(PlayerPrefsAES::GetBool("k", true), c.asBool) << c.text;
  }
}

TEST_F(PlayerPrefsAESTest, AbsentOrEmptyReadsAsTheDefault) {
  EXPECT_EQ(PlayerPrefsAES::GetInt("never", 7), 7);
  EXPECT_EQ(PlayerPrefsAES::FindString("never"), std::nullopt);
  PlayerPrefsAES::SetString("e", "");
  // An empty string is stored as empty text rather than as cipher text, and it then reads as the
  // default, just like an absent entry.
  EXPECT_EQ(plain().FindString(MD5Util::GetMD5("e")), "");
  EXPECT_EQ(PlayerPrefsAES::GetString("e", "d"), "d");
  // A plain value of another kind under the hashed name is not a secure value.
  plain().SetInt(MD5Util::GetMD5("n"), 5);
  EXPECT_EQ(PlayerPrefsAES::GetInt("n", 7), 7);
}

TEST_F(PlayerPrefsAESTest, CipherTextSizeFollowsZeroPadding) {
  PlayerPrefsAES::SetString("a", std::string(16, 'v'));
  PlayerPrefsAES::SetString("b", std::string(17, 'v'));
  // Sixteen characters fill one block and zero padding adds no further block, so 16 bytes become
  // 24 Base64 characters. One more character needs a second block: 32 bytes become 44 characters.
  EXPECT_EQ(plain().FindString(MD5Util::GetMD5("a"))->size(), 24u);  // 16 cipher bytes
  EXPECT_EQ(plain().FindString(MD5Util::GetMD5("b"))->size(), 44u);  // 32 cipher bytes
  // The 15 padding zeros must be gone after decryption.
  EXPECT_EQ(PlayerPrefsAES::GetString("b"), std::string(17, 'v'));
}

TEST_F(PlayerPrefsAESTest, DamagedValueGivesTheDefaultLoggedOnceAndOthersSurvive) {
  PlayerPrefsAES::SetInt("good", 3);
  // Not Base64; Base64 of a cipher text of the wrong length; a value made under
  // another key (deciphers to bytes that are not text).
  const std::string other = *AESUtil::Encrypt("value", "another-key-16by", "another-iv-16byt");
  const std::string cases[] = {"%%not base64%%", "AAAA", other};
  for (int i = 0; i < 3; ++i) {
    const std::string key = "bad" + std::to_string(i);
    plain().SetString(MD5Util::GetMD5(key), cases[i]);
    // Created inside the loop so that the count starts at zero for each key; the two reads of that
    // key must share one warning.
    LogCapture cap;
    EXPECT_EQ(PlayerPrefsAES::GetInt(key, 9), 9) << cases[i];
    EXPECT_EQ(PlayerPrefsAES::GetString(key, "d"), "d");
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"" + key + "\" cannot be deciphered"), 1);
  }
  EXPECT_EQ(PlayerPrefsAES::GetInt("good", 0), 3);
}

TEST_F(PlayerPrefsAESTest, MissingKeyResourceFailsTheWriteAndReadsTheDefault) {
  // The fixture's keys must go first, or they would still answer and the missing resource would
  // not be noticed.
  ResetSecurityKeys();
  auto saved = xq::runtime::ResManager::Ins().paths();
  xq::runtime::ResPaths empty = saved;
  empty.assetsDir = (dir() / "no-assets").string();
  empty.persistentDataDir = dir().string();
  xq::runtime::ResManager::Reset(empty);

  LogCapture cap;
  EXPECT_FALSE(PlayerPrefsAES::SetString("lang", "en"));
  EXPECT_EQ(cap.Count(LogLevel::Error, "Could not store preference value"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "key resource \"AESKey\" is missing"), 1);
  // Well-formed Base64 of one whole 16-byte block, so the missing key is what makes the read fall
  // back.
  plain().SetString(MD5Util::GetMD5("lang"), "AAAAAAAAAAAAAAAAAAAAAA==");
  EXPECT_EQ(PlayerPrefsAES::GetString("lang", "zh"), "zh");

  xq::runtime::ResManager::Reset(saved);
}
