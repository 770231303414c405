#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

#include "core/client/Defines.h"
#include "core/client/SeasonRankTable.h"
#include "core/client/SystemModule.h"
#include "core/links/ISeasonModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

using namespace xq::core;
using xq::framework::JsonLiteDB;
using xq::framework::LanguageEnum;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

namespace {

JsonLiteDB Db(const std::string& text) {
  JsonLiteDB db;
  EXPECT_TRUE(db.Load(text));
  return db;
}

// Runs the body under a locale whose decimal separator is a comma.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");
    if (active_) {
      try {
        savedGlobal_ = std::locale::global(std::locale("de_DE.UTF-8"));
      } catch (...) {
      }
    }
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(savedGlobal_);
  }
  bool active() const { return active_; }

 private:
  std::string saved_;
  std::locale savedGlobal_ = std::locale::classic();
  bool active_ = false;
};

class SeasonFromTable : public ISeasonModule {
 public:
  void Init(const JsonLiteDB& db, Done done) override {
    table.Load(db);
    done();
  }
  std::optional<SeasonRankData> GetRankDataByScore(int32_t score) const override {
    return table.GetRankDataByScore(score);
  }
  SeasonRankTable table;
};

}  // namespace

TEST(SystemModule, MiscConfigDefaultsWithoutTableAndTableValuesRead) {
  SystemModule empty;
  JsonLiteDB none = Db("{}");
  int done = 0;
  empty.Init(none, [&] { done++; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(empty.ReviewReward, 1000);
  EXPECT_EQ(empty.OnlineGameOverScoreShowAd, -15);
  EXPECT_FLOAT_EQ(empty.VipSign, 0.5f);
  EXPECT_TRUE(empty.CreateCostCoin.empty());

  SystemModule sys;
  JsonLiteDB db = Db(R"({"MiscConfig": {"Columns": ["Key", "Value"], "Values": [
      ["RankModeCost", "200,300"], ["CreateCostCoin", "1000, 2000"], ["limitShowTimes", "4"],
      ["VipSignExtraRate", "0.25"], ["OnlineGameOverScoreShowAd", "-20"], ["ReviewDays", 9]]}})");
  sys.Init(db, [] {});
  EXPECT_EQ(sys.RankModeCost, 200);
  EXPECT_EQ(sys.CreateCostCoin, (std::vector<int32_t>{1000, 2000}));
  EXPECT_EQ(sys.LimitShowTimes, 4);
  EXPECT_FLOAT_EQ(sys.VipSign, 0.25f);
  EXPECT_EQ(sys.OnlineGameOverScoreShowAd, -20);
  EXPECT_EQ(sys.ReviewDays, 9);
}

TEST(SystemModule, UnparsableValueKeepsDefaultWithOneLogLine) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {{"ReviewReward", "lots"},     {"ReviewReward", "12x"},
                        {"VipSignExtraRate", "half"}, {"RankModeCost", "200,,300"},
                        {"ReviewReward", ""},         {"ReviewReward", "99999999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    LogCapture log;
    SystemModule sys;
    JsonLiteDB db =
        Db(std::string(R"({"MiscConfig": {"Columns": ["Key", "Value"], "Values": [[")") + c.key +
           "\", \"" + c.value + "\"]]}}");
    sys.Init(db, [] {});
    EXPECT_EQ(sys.ReviewReward, 1000);
    EXPECT_FLOAT_EQ(sys.VipSign, 0.5f);
    EXPECT_EQ(sys.RankModeCost, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "MiscConfig"), 1);
  }
}

TEST(SystemModule, NumbersReadTheSameUnderADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no de_DE locale on this machine";
  SystemModule sys;
  JsonLiteDB db = Db(R"({"MiscConfig": {"Columns": ["Key", "Value"], "Values": [
      ["VipSignExtraRate", "0.75"], ["ModeEnterCost", "100,500"], ["ReviewReward", "1200"]]}})");
  sys.Init(db, [] {});
  EXPECT_FLOAT_EQ(sys.VipSign, 0.75f);
  EXPECT_EQ(sys.ModeEnterCost, (std::vector<int32_t>{100, 500}));
  EXPECT_EQ(sys.ReviewReward, 1200);
  // The comma is the list separator, never a decimal point: a value written
  // with one keeps the default.
  EXPECT_FALSE(SystemModule::ParseFloat("0,75"));
  SystemModule commas;
  JsonLiteDB commaDb = Db(
      R"({"MiscConfig": {"Columns": ["Key", "Value"], "Values": [["VipSignExtraRate", "0,75"]]}})");
  LogCapture log;
  commas.Init(commaDb, [] {});
  EXPECT_FLOAT_EQ(commas.VipSign, 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "VipSignExtraRate"), 1);
  // The defaults themselves do not depend on the locale either.
  SystemModule defaults;
  JsonLiteDB none = Db("{}");
  defaults.Init(none, [] {});
  EXPECT_FLOAT_EQ(defaults.VipSign, 0.5f);
  EXPECT_EQ(defaults.BookBoardWatchRefreshInterval, 5000);
}

TEST(SystemModule, LocalizationFallsBackByLanguageThenToTheKey) {
  SystemModule sys;
  JsonLiteDB db = Db(R"({"Localization": {"Columns": ["Key", "zh", "en"], "Values": [
      ["both", "中文", "English"], ["zhOnly", "只有中文", null], ["enOnly", null, "Only English"],
      ["both", null, "English again"]]}})");
  sys.Init(db, [] {});
  struct Case {
    const char* key;
    LanguageEnum lang;
    std::string expected;
  };
  const Case cases[] = {
      {"both", LanguageEnum::zh, "中文"},
      {"both", LanguageEnum::en, "English again"},  // a later row overwrites its columns
      {"both", LanguageEnum::zht, "中文"},
      {"both", LanguageEnum::vi, "English again"},
      {"both", LanguageEnum::fr, "English again"},
      {"zhOnly", LanguageEnum::en, "zhOnly"},  // en keeps the plain rule
      {"zhOnly", LanguageEnum::zht, "只有中文"},
      {"zhOnly", LanguageEnum::vi, "zhOnly"},
      {"enOnly", LanguageEnum::zh, "Only English"},
      {"enOnly", LanguageEnum::zht, "Only English"},
      {"missing", LanguageEnum::zh, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + xq::framework::LanguageName(c.lang));
    EXPECT_EQ(sys.GetLocalization(c.key, c.lang), c.expected);
  }
}

TEST(Defines, RankScoreAndSeasonNamesAtTheirBoundaries) {
  struct Case {
    int32_t score;
    const char* key;
  };
  const Case ranks[] = {{-100, "DEFINES_RANK_0"},  {-50, "DEFINES_RANK_0"},
                        {49, "DEFINES_RANK_0"},    {50, "DEFINES_RANK_1"},
                        {2999, "DEFINES_RANK_13"}, {3000, "DEFINES_RANK_14"},
                        {5000, "DEFINES_RANK_14"}};
  for (const Case& c : ranks) EXPECT_STREQ(Defines::RankNameKeyByScore(c.score), c.key) << c.score;
  const Case scores[] = {{0, "DEFINES_SCORE_0"},     {1100, "DEFINES_SCORE_0"},
                         {1101, "DEFINES_SCORE_1"},  {6501, "DEFINES_SCORE_16"},
                         {8000, "DEFINES_SCORE_16"}, {8001, "DEFINES_SCORE_17"}};
  for (const Case& c : scores)
    EXPECT_STREQ(Defines::ScoreNameKeyByScore(c.score), c.key) << c.score;

  SeasonFromTable season;
  JsonLiteDB db = Db(R"({"SeasonRank": {"Columns": ["RankType", "Score", "UpNeedScore", "Star"],
      "Values": [[1, 100, 100, 3], [2, 200, 150, 4], [3, 350, 200, 10]]}})");
  season.Init(db, [] {});
  const std::pair<int32_t, const char*> seasons[] = {
      {-5, "SeasonRankName_1"},  {99, "SeasonRankName_1"},  // below the first row: the first row
      {100, "SeasonRankName_1"}, {199, "SeasonRankName_1"},   {200, "SeasonRankName_2"},
      {350, "SeasonRankName_3"}, {100000, "SeasonRankName_3"}};
  for (const auto& [score, key] : seasons)
    EXPECT_EQ(Defines::SeasonRankNameKeyByScore(season, score), key) << score;
  auto row = season.GetRankDataByScore(250);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Score, 200);
  EXPECT_EQ(row->MaxScore, 349);
  EXPECT_EQ(row->UpNeedScore, 150);
  EXPECT_EQ(row->Star, 4);

  SeasonFromTable noRows;
  JsonLiteDB empty = Db("{}");
  noRows.Init(empty, [] {});
  EXPECT_EQ(Defines::SeasonRankNameKeyByScore(noRows, 10), "");
}
