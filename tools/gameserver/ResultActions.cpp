// What follows a finished desk game: taking back a lost game's score after a
// video ("Desk.AddScoreByAd"), the flash-sale chance after a win
// ("FlashSales.Show"), and the win, loss and draw counts of the profile.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameEnums.h"
#include "gameserver/GameServer.h"
#include "gameserver/RecordBook.h"

namespace xq::gameserver {

using json::JObject;
using json::JObjectPtr;

namespace {

// The grant rule's name under which the day's take-backs are counted.
constexpr const char* kAddScoreRule = "Desk.AddScoreByAd";
// Take-backs a player has each day (UTC+8).
constexpr int kAddScoreDailyTimes = 3;
// The most score one game can take, so the most one take-back gives.
constexpr int kMaxAddScore = 100;
constexpr int64_t kDayOffset = 8 * 3600;
constexpr int kRankMode = static_cast<int>(engine::OnlineGameMode::Rank);

int64_t DayOf(int64_t now) { return (now + kDayOffset) / 86400; }

int SideOf(const FinishedGame& g, int64_t playerId) {
  for (size_t i = 0; i < g.players.size(); i++)
    if (g.players[i] == playerId) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::vector<FinishedGame> RecordBook::GamesOf(int64_t playerId) const {
  std::lock_guard lock(mutex_);
  std::vector<FinishedGame> out;
  for (int id : order_) {
    auto it = records_.find(id);
    if (it != records_.end() && SideOf(it->second, playerId) >= 0) out.push_back(it->second);
  }
  return out;
}

int AddScoreTimesToday(const Player& p, int64_t now) {
  auto it = p.grants.find(kAddScoreRule);
  if (it == p.grants.end() || it->second.day != DayOf(now)) return 0;
  return it->second.count;
}

void AddGameCounts(GameServer& server, int64_t playerId, JObject& profile) {
  int win = 0, lose = 0, draw = 0;
  for (const FinishedGame& g : server.Records().GamesOf(playerId)) {
    const int side = SideOf(g, playerId);
    if (g.winner == engine::SIDE_NONE)
      draw++;
    else if (g.winner == side)
      win++;
    else
      lose++;
  }
  profile.Add("win", win);
  profile.Add("lose", lose);
  profile.Add("draw", draw);
}

std::map<std::string, Handler> ResultActions() {
  std::map<std::string, Handler> a;

  // {"score": the own (negative) score change, "mode"}: gives the score back
  // when the player's last finished game was their loss, not yet taken back,
  // within the day's take-backs. Answers both scores and the day's count.
  a["Desk.AddScoreByAd"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    Player& p = *s.player;
    const json::JTokenPtr scoreToken = call.param->Item("score");
    if (!scoreToken->IsNumber()) return Reply::Error("参数无效");
    const int64_t score = scoreToken->OptLong(0);
    if (score >= 0 || score < -kMaxAddScore) return Reply::Error("参数无效");
    const std::vector<FinishedGame> games = s.server.Records().GamesOf(p.id);
    if (games.empty()) return Reply::Error("没有可以免扣的对局");
    const FinishedGame& last = games.back();
    const int side = SideOf(last, p.id);
    if (last.winner == engine::SIDE_NONE || last.winner == side)
      return Reply::Error("没有可以免扣的对局");
    const std::string claim = "addScore:" + std::to_string(last.recordId);
    if (p.claimed.count(claim)) return Reply::Error("该对局已免扣");
    const int64_t now = s.server.Now();
    GrantCount& g = p.grants[kAddScoreRule];
    if (g.day != DayOf(now)) g = GrantCount{DayOf(now), 0, 0, 0};
    if (g.count >= kAddScoreDailyTimes) return Reply::Error("今日次数已用完");
    p.claimed.insert(claim);
    g.count++;
    g.total -= score;
    g.last = now;
    if (last.mode == kRankMode)
      p.rScore -= static_cast<int>(score);
    else
      p.nScore -= static_cast<int>(score);
    JObjectPtr r = JObject::New();
    r->Add("nScore", p.nScore);
    r->Add("rScore", p.rScore);
    r->Add("times", g.count);
    return Reply::Ok(r);
  };

  // This server runs no flash sales: the chance is taken and nothing offered.
  a["FlashSales.Show"] = [](const Call&, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    return Reply::Ok(JObject::New());
  };
  return a;
}

}  // namespace xq::gameserver
