#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace xq::core {

class ISeasonModule;

// Fixed constants and small built-in tables of the game.
class Defines {
 public:
  static constexpr const char* SettingUDID = "UDID";
  static constexpr const char* SettingAiFirst = "AiFirst";
  static constexpr const char* SettingAllowStranger = "AllowStranger";
  static constexpr const char* SettingShowHint = "ShowHint";
  static constexpr const char* SettingCoin = "Coin";
  static constexpr const char* SettingLastFriendQuery = "LastFriendQuery";
  static constexpr const char* SettingLastChatQuery = "LastChatQuery";
  static constexpr const char* SettingReadChatInfo = "ReadChatInfo";
  static constexpr const char* ShowReviewTimes = "ShowPraiseTime";
  static constexpr const char* hadAlreadyReview = "hadAlreadyReview";
  static constexpr const char* FreeAdCoinGetTime = "FreeAdCoinGetTime";
  static constexpr const char* TodaySarroGetTime = "TodaySarroGetTime";
  static constexpr const char* VipWatchAdTimes = "VipWatchAdTimes";
  static constexpr const char* FreeAdBambooGetTime = "FreeAdBambooGetTime";
  static constexpr const char* LogoutEvent = "User.Logout";
  static constexpr const char* IAPUpdateEvent = "IAP.Update";
  static constexpr const char* IAPResultEvent = "IAP.Result";
  static constexpr const char* ConfigUpdateEvent = "Config.Update";
  static constexpr int ReconnectSecond = 10;
  static constexpr int ChatInputLimit = 100;
  static constexpr int ChatIdleTime = 60;
  static constexpr const char* RankRule = "RANK_RULE";
  static constexpr const char* ScoreRule = "SCORE_RULE";

  using Threshold = std::pair<int32_t, const char*>;

  // The preset chat phrases of a game desk, sent by index.
  static constexpr std::array<const char*, 14> ChatPreset = {
      "DEFINES_CHAT_0",  "DEFINES_CHAT_1",  "DEFINES_CHAT_2",  "DEFINES_CHAT_3", "DEFINES_CHAT_4",
      "DEFINES_CHAT_5",  "DEFINES_CHAT_6",  "DEFINES_CHAT_7",  "DEFINES_CHAT_8", "DEFINES_CHAT_9",
      "DEFINES_CHAT_10", "DEFINES_CHAT_11", "DEFINES_CHAT_12", "DEFINES_CHAT_13"};

  static constexpr std::array<Threshold, 15> RankName = {{{-50, "DEFINES_RANK_0"},
                                                          {50, "DEFINES_RANK_1"},
                                                          {120, "DEFINES_RANK_2"},
                                                          {200, "DEFINES_RANK_3"},
                                                          {300, "DEFINES_RANK_4"},
                                                          {420, "DEFINES_RANK_5"},
                                                          {550, "DEFINES_RANK_6"},
                                                          {690, "DEFINES_RANK_7"},
                                                          {840, "DEFINES_RANK_8"},
                                                          {1000, "DEFINES_RANK_9"},
                                                          {1200, "DEFINES_RANK_10"},
                                                          {1500, "DEFINES_RANK_11"},
                                                          {1900, "DEFINES_RANK_12"},
                                                          {2400, "DEFINES_RANK_13"},
                                                          {3000, "DEFINES_RANK_14"}}};

  static constexpr std::array<Threshold, 18> ScoreName = {{{1100, "DEFINES_SCORE_0"},
                                                           {1200, "DEFINES_SCORE_1"},
                                                           {1300, "DEFINES_SCORE_2"},
                                                           {1500, "DEFINES_SCORE_3"},
                                                           {1700, "DEFINES_SCORE_4"},
                                                           {1900, "DEFINES_SCORE_5"},
                                                           {2100, "DEFINES_SCORE_6"},
                                                           {2400, "DEFINES_SCORE_7"},
                                                           {2700, "DEFINES_SCORE_8"},
                                                           {3000, "DEFINES_SCORE_9"},
                                                           {3400, "DEFINES_SCORE_10"},
                                                           {3800, "DEFINES_SCORE_11"},
                                                           {4200, "DEFINES_SCORE_12"},
                                                           {4800, "DEFINES_SCORE_13"},
                                                           {5500, "DEFINES_SCORE_14"},
                                                           {6500, "DEFINES_SCORE_15"},
                                                           {8000, "DEFINES_SCORE_16"},
                                                           {8000, "DEFINES_SCORE_17"}}};

  // The avatar ids offered in the avatar dialog: 1 to 15.
  static constexpr int32_t AvatarRangeStart = 1;
  static constexpr int32_t AvatarRangeCount = 15;

  // The text keys behind the titles (what the localised lookups below show).
  static const char* RankNameKeyByScore(int32_t score);
  static const char* ScoreNameKeyByScore(int32_t score);
  // "SeasonRankName_" + the rank type of the score's row; empty while the
  // season module has no rows.
  static std::string SeasonRankNameKeyByScore(const ISeasonModule& season, int32_t score);

  // The ranked-mode title: the last entry whose threshold is at or below the
  // score, the first entry when none is.
  static std::string GetRankNameByScore(int32_t score);
  // The level title: the first entry whose threshold is at or above the
  // score, the last entry when none is.
  static std::string GetScoreNameByScore(int32_t score);
  // The season title, through the client's season module.
  static std::string GetSeasonRankNameByScore(int32_t score);
};

}  // namespace xq::core
