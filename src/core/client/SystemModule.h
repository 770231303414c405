#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/links/BaseModule.h"
#include "framework/localisation/Localization.h"

namespace xq::core {

// The first module of the client: the per-language texts of config rows
// ("Localization") and the game's tunable numbers ("MiscConfig").
class SystemModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // The key's text in the current language. A language without its own
  // column falls back: zht to zh, any other to en; then the key itself.
  std::string GetLocalization(std::string_view key) const;
  std::string GetLocalization(std::string_view key, framework::LanguageEnum lang) const;

  // Numbers read as the game's data writes them, whatever the process
  // locale: optional sign and digits ("-15"); floats with a point ("0.5").
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  // "200,300" -> {200, 300}; none when any part is not an integer.
  static std::optional<std::vector<int32_t>> ParseIntList(std::string_view text);

  // key -> (language column -> text).
  std::map<std::string, std::map<std::string, std::string>, std::less<>> Localization;

  std::vector<int32_t> CreateCostCoin;
  std::vector<int32_t> ModeEnterCost;
  std::vector<int32_t> ModeEnterReward;
  std::vector<int32_t> ModeEnterCostMax;
  std::vector<int32_t> ModeEnterCostMin;
  std::vector<int32_t> BuyDeskCoin;
  int32_t RankModeCost = 0;
  int32_t RankTicketCost = 0;
  int32_t ReviewReward = 1000;
  int32_t ReviewDays = 15;
  int32_t NeedGameCount = 30;
  int32_t ContinueWinCount = 1;
  int32_t LimitShowTimes = 3;
  int32_t UnlockChapterCost = 4000;
  int32_t ReadyCountDownFrom = 20;
  int32_t NameLengthLimit = 8;
  int32_t ShowCDLimit = 15;
  int32_t ChatInputLimit = 100;
  int32_t ChatIdleTime = 60;
  int32_t RemoveAdsPropId = 105;
  int32_t BookBoardWatchRefreshInterval = 5000;
  int32_t GetCoinLimit = 20;
  int32_t EndGameTicketPrice = 150;
  int32_t EndGameBuyTimes = 3;
  int32_t VipRewardCoin = 50;
  float VipSign = 0.5f;
  int32_t LuckyTurnFreeTurnTimes = 1;
  int32_t LuckyTurnDailyTurnTimes = 5;
  int32_t LuckyTurnAdTurnInterval = 0;
  int32_t OnlineGameOverScoreShowAd = -15;
  int32_t OnlineGameOverScoreResetDailyTimes = 3;
  int32_t FreeAdGetTimeInterval = 0;
  int32_t FreeAdTimesFlashSales = 2;
  int32_t VipAdTimes = 8;
  int32_t TVModeLuckyTurnCostCoin = 500;
  int32_t CNStallNameLimit = 0;
  int32_t StallNameLimit = 0;
  int32_t CNStallDescLimit = 0;
  int32_t StallDescLimit = 0;
  int32_t DailyEndGameWin = 0;
  int32_t DailyEndGameLose = 0;

  // Not read from any table.
  int32_t MaxTicket = 3;
  int32_t StallReadyCountDownFrom = 60;
  int32_t StallShowTip = 30;

 private:
  void readLocalization(const framework::JsonLiteDB& db);
  void readMiscConfig(const framework::JsonLiteDB& db);
};

}  // namespace xq::core
