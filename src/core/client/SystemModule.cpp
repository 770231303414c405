/*
 * Loads two config tables into memory and answers text lookups from one of them. Init fills the
 * nested Localization map, then the public number fields from MiscConfig, and only then calls
 * done, so both are ready when the callback runs. The static parsers turn cell text into numbers
 * and give none for text they cannot read whole; the loader then logs a warning and leaves the
 * field as it was. GetLocalization reads only the map and ends at the key itself, so a lookup
 * always yields a string.
 */
#include "core/client/SystemModule.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

#include "base/TextUtil.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::JsonLiteDB;
using framework::LanguageEnum;

namespace {

// The cell as text: strings as they are, numbers and booleans in their plain
// form; none for an absent or null cell.
std::optional<std::string> CellText(const json::JTokenPtr& cell) {
  if (!cell || cell->Is(json::JType::None) || cell->Is(json::JType::Null)) return std::nullopt;
  if (cell->IsString()) return cell->AsString();
  return cell->ToString();
}

}  // namespace

// std::from_chars takes a minus but no plus, so one leading plus is cut off first: "+15" gives 15.
// The whole trimmed text must be used up, so "12a" gives none, and a number beyond 32 bits, such
// as "3000000000", gives none through the error code.
std::optional<int32_t> SystemModule::ParseInt(std::string_view text) {
  text = base::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> SystemModule::ParseFloat(std::string_view text) {
  text = base::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v,
                                   std::chars_format::fixed | std::chars_format::scientific);
  // std::from_chars also accepts "inf" and "nan"; the finite check refuses them so that neither
  // reaches a config field.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// A returned list has at least one element: text without a comma is one part, and an empty part
// makes ParseInt fail. The "first" helper in readMiscConfig depends on this when it calls front().
std::optional<std::vector<int32_t>> SystemModule::ParseIntList(std::string_view text) {
  std::vector<int32_t> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find(',', start);
    // For "200,300" the comma is found at 3, so the first part is the three characters from 0; the
    // next search starts at 4, finds no comma, and takes the rest.
    auto part = ParseInt(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (!part) return std::nullopt;
    out.push_back(*part);
    if (end == std::string_view::npos) break;
    // After a trailing comma, start equals the text's length. substr still accepts that and gives
    // an empty part, so "200," is refused as a whole.
    start = end + 1;
  }
  return out;
}

void SystemModule::Init(const JsonLiteDB& db, Done done) {
  readLocalization(db);
  readMiscConfig(db);
  if (done) done();
}

void SystemModule::readLocalization(const JsonLiteDB& db) {
  // Cleared before the table is looked up, so a repeated Init without the table leaves no old
  // texts behind. The number fields are not reset in this way: a key that is now absent keeps the
  // value read earlier.
  Localization.clear();
  auto table = db.Get("Localization");
  if (!table) return;
  const int32_t keyColumn = table->GetColumeOrdinal("Key");
  if (keyColumn < 0) {
    runtime::Log::Error("Localization: no \"Key\" column");
    return;
  }
  auto reader = table->GetReader();
  while (reader.Read()) {
    auto key = CellText(reader[keyColumn]);
    if (!key) continue;
    // Creates the row on first sight and reuses it for a repeated key, so repeated rows merge
    // column by column and the later non-null cell wins.
    auto& texts = Localization[*key];
    const auto& columns = reader.Columns();
    for (int32_t c = 0; c < static_cast<int32_t>(columns.size()); c++) {
      if (c == keyColumn) continue;
      // Absent and null cells are not stored. GetLocalization tells a missing translation by the
      // missing column, so storing a placeholder here would stop its fallback.
      if (auto text = CellText(reader[c])) texts[columns[c]] = *text;
    }
  }
}

void SystemModule::readMiscConfig(const JsonLiteDB& db) {
  // Rows are gathered by key first, so their order in the table does not matter, except that the
  // later of two rows with one key wins. Without the table the map stays empty and the fields keep
  // their values with no warning.
  std::map<std::string, std::string, std::less<>> values;
  if (auto table = db.Get("MiscConfig")) {
    auto reader = table->GetReader();
    while (reader.Read()) {
      auto key = CellText(reader["Key"]);
      auto value = CellText(reader["Value"]);
      if (key && value) values[*key] = *value;
    }
  }
  auto text = [&](std::string_view key) -> const std::string* {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  };
  auto refuse = [](std::string_view key, const std::string& value) {
    runtime::Log::Warning("MiscConfig: \"" + std::string(key) + "\" = \"" + value +
                          "\" does not parse; the default stays");
  };
  auto list = [&](std::string_view key, std::vector<int32_t>& field) {
    if (const std::string* v = text(key)) {
      if (auto parsed = ParseIntList(*v))
        field = std::move(*parsed);
      else
        refuse(key, *v);
    }
  };
  // For fields that hold one number while the cell may hold a list: "200,300" stores 200. The
  // whole list must still parse, so "200,x" is refused although its first part is a number.
  auto first = [&](std::string_view key, int32_t& field) {
    if (const std::string* v = text(key)) {
      if (auto parsed = ParseIntList(*v))
        field = parsed->front();
      else
        refuse(key, *v);
    }
  };
  auto integer = [&](std::string_view key, int32_t& field) {
    if (const std::string* v = text(key)) {
      if (auto parsed = ParseInt(*v))
        field = *parsed;
      else
        refuse(key, *v);
    }
  };
  auto real = [&](std::string_view key, float& field) {
    if (const std::string* v = text(key)) {
      if (auto parsed = ParseFloat(*v))
        field = *parsed;
      else
        refuse(key, *v);
    }
  };
  list("CreateCostCoin", CreateCostCoin);
  list("ModeEnterCost", ModeEnterCost);
  list("ModeEnterReward", ModeEnterReward);
  list("ModeEnterCostMax", ModeEnterCostMax);
  list("ModeEnterCostMin", ModeEnterCostMin);
  list("BuyDeskCoin", BuyDeskCoin);
  first("RankModeCost", RankModeCost);
  first("RankTicketCost", RankTicketCost);
  integer("ReviewReward", ReviewReward);
  integer("ReviewDays", ReviewDays);
  integer("NeedGameCount", NeedGameCount);
  integer("ContinueWinCount", ContinueWinCount);
  // Keys are matched by exact case, and this one starts with a small letter, unlike its field.
  integer("limitShowTimes", LimitShowTimes);
  integer("UnlockChapterCost", UnlockChapterCost);
  integer("ReadyCountDownFrom", ReadyCountDownFrom);
  integer("NameLengthLimit", NameLengthLimit);
  integer("ShowCDLimit", ShowCDLimit);
  integer("ChatInputLimit", ChatInputLimit);
  integer("ChatIdleTime", ChatIdleTime);
  integer("RemoveAdsPropId", RemoveAdsPropId);
  integer("BookBoardWatchRefreshInterval", BookBoardWatchRefreshInterval);
  integer("GetCoinLimit", GetCoinLimit);
  integer("EndGameTicketPrice", EndGameTicketPrice);
  integer("EndGameBuyTimes", EndGameBuyTimes);
  integer("VipRewardCoin", VipRewardCoin);
  // The key differs from the field's name: VipSignExtraRate in the table fills VipSign.
  real("VipSignExtraRate", VipSign);
  integer("LuckyTurnFreeTurnTimes", LuckyTurnFreeTurnTimes);
  integer("LuckyTurnDailyTurnTimes", LuckyTurnDailyTurnTimes);
  integer("LuckyTurnAdTurnInterval", LuckyTurnAdTurnInterval);
  integer("OnlineGameOverScoreShowAd", OnlineGameOverScoreShowAd);
  integer("OnlineGameOverScoreResetDailyTimes", OnlineGameOverScoreResetDailyTimes);
  integer("FreeAdGetTimeInterval", FreeAdGetTimeInterval);
  integer("FreeAdTimesFlashSales", FreeAdTimesFlashSales);
  integer("VipAdTimes", VipAdTimes);
  integer("TVModeLuckyTurnCostCoin", TVModeLuckyTurnCostCoin);
  integer("CNStallNameLimit", CNStallNameLimit);
  integer("StallNameLimit", StallNameLimit);
  integer("CNStallDescLimit", CNStallDescLimit);
  integer("StallDescLimit", StallDescLimit);
  integer("DailyEndGameWin", DailyEndGameWin);
  integer("DailyEndGameLose", DailyEndGameLose);
}

std::string SystemModule::GetLocalization(std::string_view key) const {
  return GetLocalization(key, framework::Localization::Language());
}

// Tries the language's own column, then the fallbacks in order. For zht with a row that holds only
// en, the own column and zh both miss and the en text is returned. For en the last step is skipped
// because that column was already tried.
std::string SystemModule::GetLocalization(std::string_view key, LanguageEnum lang) const {
  auto row = Localization.find(key);
  if (row == Localization.end()) return std::string(key);
  auto column = [&](const char* name) -> const std::string* {
    auto it = row->second.find(name);
    return it == row->second.end() ? nullptr : &it->second;
  };
  if (const std::string* t = column(framework::LanguageName(lang))) return *t;
  // The tables carry zh and en; other interface languages borrow the nearest.
  if (lang == LanguageEnum::zht) {
    if (const std::string* t = column("zh")) return *t;
  }
  if (lang != LanguageEnum::en) {
    if (const std::string* t = column("en")) return *t;
  }
  return std::string(key);
}

}  // namespace xq::core
