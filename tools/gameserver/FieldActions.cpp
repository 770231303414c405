// The coin fields and the lobby's desk lists: the field rules the join
// checks, "Desk.GetPlayerCount" (players seated per counted mode) and
// "Desk.GetList" (the desks being played, of one mode or all).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gameserver/DeskWorld.h"
#include "gameserver/FieldRules.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq::gameserver {

using json::JObject;

namespace {

// The client's config tables as the app finds them: the settings, then an
// "assets" folder beside the program or above it.
std::string ShippedDataFile() {
  // A variable that is set but empty counts as unset. The first one with a value decides the path,
  // without a check that the file exists.
  if (const char* assets = std::getenv("XQ_ASSETS_DIR"); assets && *assets)
    return std::string(assets) + "/Data.json";
  if (const char* src = std::getenv("XQ_SOURCE_DIR"); src && *src)
    return std::string(src) + "/assets/Data.json";
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  // Looks in the program's own folder and up to seven above it. A failed link read sets ec and
  // skips the loop.
  for (int up = 0; !ec && up < 8 && !dir.empty(); up++, dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "assets" / "Data.json", ec))
      return (dir / "assets" / "Data.json").string();
    // The root is its own parent, so without this stop the same folder would be tried again.
    if (dir == dir.root_path()) break;
  }
  return "assets/Data.json";
}

// Yields at least one number, which lets FromData call front() on the result: empty text gives
// {0}. Empty or non-numeric pieces become 0, so "500,,x" gives {500, 0, 0}.
std::vector<int> IntList(const std::string& text) {
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(std::atoi(text.substr(start, end - start).c_str()));
    start = end + 1;
  }
  return out;
}

// Tests an inclusive range of enum values, so any mode numbered between the two ends counts as
// casual.
bool CasualMode(int mode) {
  return mode >= static_cast<int>(engine::OnlineGameMode::Normal5) &&
         mode <= static_cast<int>(engine::OnlineGameMode::Friend);
}

}  // namespace

FieldRules FieldRules::FromData(const std::string& dataJson) {
  FieldRules rules;
  JObjectPtr db = JObject::OptParse(dataJson);
  JObjectPtr misc = db ? db->Item("MiscConfig")->GetObject() : nullptr;
  json::JArrayPtr values = misc ? misc->Item("Values")->GetArray() : nullptr;
  // Without the table the rules have no fields and a rankCost of 0, and Refusal then turns down
  // each casual join by its index.
  if (!values) return rules;
  std::vector<int> cost, reward, min, max;
  for (const auto& row : *values) {
    if (!row->IsArray() || row->Count() < 2) continue;
    const std::string key = row->Item(0)->OptString();
    const std::string value = row->Item(1)->OptString();
    if (key == "ModeEnterCost") cost = IntList(value);
    if (key == "ModeEnterReward") reward = IntList(value);
    if (key == "ModeEnterCostMin") min = IntList(value);
    if (key == "ModeEnterCostMax") max = IntList(value);
    if (key == "RankModeCost") rules.rankCost = std::max(0, IntList(value).front());
  }
  // The four lists are matched by position, so only indexes present in each become fields: sizes
  // 4, 4, 3 and 4 give three fields.
  const size_t n = std::min({cost.size(), reward.size(), min.size(), max.size()});
  for (size_t i = 0; i < n; i++) rules.fields.push_back({cost[i], reward[i], min[i], max[i]});
  return rules;
}

const FieldRules& FieldRules::Shipped() {
  // Built on the first call and kept for the life of the process, so later changes to the file or
  // the variables have no effect. A file that can't be opened reads as empty text.
  static const FieldRules rules = [] {
    const std::string path = ShippedDataFile();
    std::ifstream in(path, std::ios::binary);
    FieldRules r =
        FromData(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (r.fields.empty())
      std::fprintf(stderr, "gameserver: no coin fields in %s: casual joins are refused\n",
                   path.c_str());
    return r;
  }();
  return rules;
}

// The ranked mode looks only at rankCost and ignores index. For a casual mode index is checked
// before it is used to reach the field, and cost before the range. With cost 100, min 500 and max
// 0, a player with 50 coins lacks coins, one with 400 is out of range, and one with 500 or more
// may join.
std::optional<std::string> FieldRules::Refusal(int mode, int64_t index, int64_t coins) const {
  if (mode == static_cast<int>(engine::OnlineGameMode::Rank))
    return coins < rankCost ? std::optional<std::string>("金币不足") : std::nullopt;
  if (!CasualMode(mode)) return std::nullopt;
  if (index < 0 || index >= static_cast<int64_t>(fields.size()))
    return std::optional<std::string>("参数无效");
  const Field& f = fields[static_cast<size_t>(index)];
  if (coins < f.cost) return std::optional<std::string>("金币不足");
  if (coins < f.min || (f.max > 0 && coins > f.max))
    return std::optional<std::string>("金币不在本场范围内");
  return std::nullopt;
}

std::map<std::string, Handler> FieldActions() {
  std::map<std::string, Handler> a;

  a["Desk.GetPlayerCount"] = [](const Call&, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    JObjectPtr r = JObject::New();
    for (const auto& [mode, count] : s.server.Desks().PlayerCounts())
      r->Add(std::to_string(mode), count);
    return Reply::Ok(r);
  };

  a["Desk.GetList"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    std::optional<int> mode;
    // A "mode" that is not a number leaves the filter empty, which asks for the desks of all
    // modes. A number is read as 64 bits and checked before the cast to int, so a huge value is
    // refused and not cut down to a valid mode.
    if (json::JTokenPtr m = call.param->Item("mode"); m->IsNumber()) {
      const int64_t v = m->OptLong(0);
      if (v < 1 || v > static_cast<int>(engine::OnlineGameMode::Friend))
        return Reply::Error("参数无效");
      mode = static_cast<int>(v);
    }
    return Reply::Ok(s.server.Desks().LiveList(mode, s.lang));
  };
  return a;
}

}  // namespace xq::gameserver
