/*
 * Checks how the language is chosen, changed and turned into asset paths. The start language comes
 * from a stored choice, then from a streaming asset or the device; after that Localization holds
 * it as shared state that LResources follows when it loads. The tests steer these sources through
 * the fixture's files and osLanguage_, and through the environment and the preferences store.
 */
#include <optional>

#include "LocalisationFixture.h"
#include "framework/localisation/LResources.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

struct StartCase {
  std::optional<std::string> stored;
  const char* os;
  const char* languageFile;  // streaming asset "language.txt", or null
  LanguageEnum expected;
  int errors;
};

TEST_F(LocalisationFixture, StartLanguageFollowsStoredChoiceThenDevice) {
  // A stored name is matched whatever its case and beats the device. 1000 gives zh even on an
  // English device, while unkonwn counts as no choice and lets the device decide. Without a stored
  // value, French and German devices both get en, although a stored fr is kept. A language.txt
  // with zh overrides an English device, but fr in it has no effect.
  const StartCase cases[] = {
      {"EN", "ChineseSimplified", nullptr, LanguageEnum::en, 0},
      {"zht", "English", nullptr, LanguageEnum::zht, 0},
      {"fr", "English", nullptr, LanguageEnum::fr, 0},  // a stored choice is not filtered
      {"1000", "English", nullptr, LanguageEnum::zh, 0},
      {"unkonwn", "Vietnamese", nullptr, LanguageEnum::vi, 0},
      {"klingon", "ChineseSimplified", nullptr, LanguageEnum::zh, 1},
      {std::nullopt, "French", nullptr, LanguageEnum::en, 0},
      {std::nullopt, "German", nullptr, LanguageEnum::en, 0},
      {std::nullopt, "Chinese", nullptr, LanguageEnum::zh, 0},
      {std::nullopt, "ChineseTraditional", nullptr, LanguageEnum::zht, 0},
      {std::nullopt, "English", "zh", LanguageEnum::zh, 0},
      {std::nullopt, "English", "fr", LanguageEnum::en, 0},
      {std::nullopt, "ChineseSimplified", "ZH", LanguageEnum::zh, 1},  // the file is case-sensitive
  };
  for (const auto& c : cases) {
    // The file of the previous row has to go, or it would decide the rows that expect none.
    std::filesystem::remove_all(root_ / "assets/StreamingAssets");
    if (c.languageFile) Asset("StreamingAssets/language.txt", c.languageFile);
    // Starts the resource manager afresh on the same paths after the files have changed.
    xq::runtime::ResManager::Reset(xq::runtime::ResManager::Ins().paths());
    osLanguage_ = c.os;
    LogCapture cap;
    EXPECT_EQ(Localization::ChooseStartLanguage(c.stored), c.expected)
        << c.stored.value_or("(unset)") << " / " << c.os;
    EXPECT_EQ(cap.Count(LogLevel::Error), c.errors) << c.stored.value_or("(unset)");
  }
}

TEST_F(LocalisationFixture, LocaleNamesMapToSystemLanguages) {
  // Without a source the language is taken from the process locale, which the loop sets through
  // LC_ALL.
  Localization::SetOperatingSystemLanguageSource(nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"en_GB.UTF-8", "English"},
      {"vi_VN", "Vietnamese"},
      {"fr_FR@euro", "French"},
      {"C", "Unknown"},
  };
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  for (auto [locale, expected] : cases) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(Localization::OperatingSystemLanguage(), expected) << locale;
  }
  // An unset variable and an empty one are different states, so the pointer decides here and not
  // the copied text.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(LocalisationFixture, AssetPathsTakeTheLanguageFolder) {
  Asset("en/UI/X.json", "english");
  Asset("UI/X.json", "plain");
  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(Localization::ConvertAssetPath("UI/X"), "en/UI/X");
  EXPECT_EQ(LResources::Load("UI/X", xq::runtime::AssetType::Layout)->text(), "english");

  // vi ships no folder: it reads the English one, and never the plain path.
  Localization::Init(LanguageEnum::vi);
  auto vi = LResources::Load("UI/X", xq::runtime::AssetType::Layout);
  ASSERT_NE(vi, nullptr);
  EXPECT_EQ(vi->text(), "english");
  Asset("UI/Y.json", "plain only");
  EXPECT_EQ(LResources::Load("UI/Y", xq::runtime::AssetType::Layout), nullptr)
      << "no fallback to the plain path";

  // This value stands for no language folder at all, so the plain path is read.
  Localization::Init(LanguageEnum::unkonwn);
  EXPECT_EQ(LResources::Load("UI/X", xq::runtime::AssetType::Layout)->text(), "plain");
}

TEST_F(LocalisationFixture, SettingTheLanguageLogsAndTellsListeners) {
  std::vector<std::pair<LanguageEnum, LanguageEnum>> seen;
  int id = Localization::AddLanguageChanged(
      [&](LanguageEnum o, LanguageEnum n) { seen.emplace_back(o, n); });
  LogCapture cap;
  Localization::SetLanguage(LanguageEnum::vi);
  // The id returned on adding is what removes the listener. The second change therefore goes
  // unseen, and exactly one pair, old language first, is recorded.
  Localization::RemoveLanguageChanged(id);
  Localization::SetLanguage(LanguageEnum::en);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(LanguageEnum::zh, LanguageEnum::vi));
  EXPECT_TRUE(cap.Contains("设置语言:vi"));
}

TEST_F(LocalisationFixture, StartLanguageIsReadFromTheSecureStore) {
  // Keeps the preferences in memory for this test, so the stored choice does not reach real ones.
  xq::runtime::ScopedMemoryPrefs prefs;
  // Needed before the encrypted store is used. Both strings are 16 bytes long: an AES-128 key and
  // an IV of one AES block.
  AESKey::Set(AESKey::DEFAULT_NAME, {"test-aes-key-16b", "test-aes-iv-16by"});
  osLanguage_ = "ChineseSimplified";
  EXPECT_EQ(Localization::ReadStartLanguage(), LanguageEnum::zh) << "unset";
  ASSERT_TRUE(PlayerPrefsAES::SetString("lang", "EN"));
  EXPECT_EQ(Localization::ReadStartLanguage(), LanguageEnum::en);
  // Keys are shared by the whole process, so they are put back for the tests that follow.
  ResetSecurityKeys();
}
