/*
 * Turns server replies into the feature's stored state. The handlers ignore a reply without a
 * result, read the JSON into locals, and only then store the values, so a reading error throws
 * before old and new values can mix. Listeners learn of a change through an event triggered after
 * the store; the like handler changes one entry and triggers none. The two rank handlers also drop
 * earlier data before they look at the reply.
 */
#include "game/endgame/EndGameVo.h"

#include <cmath>
#include <stdexcept>

#include "board/CChessRecord.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "game/endgame/EndGameConst.h"

namespace xq::game {

namespace {

using core::EventManager;

// A successful reply with a result.
bool HasResult(const framework::RPCResp& resp) {
  return resp.Success() && resp.Ret && resp.Ret->IsValid();
}

core::PlayerModule* Player() {
  core::Client* client = core::Client::Ins();
  return client ? client->Player : nullptr;
}

// The signed-in player's card (an empty one when nobody is signed in).
core::PlayerInfo MyCard() {
  if (EndGameVo::SignedIn) return EndGameVo::SignedIn();
  core::PlayerModule* player = Player();
  if (!player || !player->Me()) return {};
  return *player->Me();
}

}  // namespace

void EndGameVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action == EndGameConst::Query) {
    OnQuery(resp);
  } else if (action == EndGameConst::GetDayRank) {
    OnGetDayRank(resp);
  } else if (action == EndGameConst::GetTotalRank) {
    OnGetTotalRank(resp);
  } else if (action == EndGameConst::Like) {
    OnLike(resp);
  } else if (action == EndGameConst::StartGame) {
    OnStartGame(resp);
  } else if (action == EndGameConst::BuyTicket) {
    OnBuyTicket(resp);
  }
}

void EndGameVo::OnQuery(const framework::RPCResp& resp) {
  if (!HasResult(resp)) return;
  const json::JToken& r = *resp.Ret;
  // Everything is read before anything is kept, so a bad reply cannot leave
  // a new day beside the old position.
  const int32_t day = r["day"]->AsInt();
  // The board arrives as JSON text inside a JSON string, hence this second parse. The nullptr
  // fallback turns text that does not parse into the throw below.
  const json::JObjectPtr board = json::JObject::OptParse(r["chessboard"]->OptString(), nullptr);
  if (!board) throw std::runtime_error("chessboard is not a JSON object");
  std::string fen = board->Item("FEN")->AsString();
  std::vector<int> moves =
      board::CChessRecord::DecodeMoveList(*board->Item("moveList")).value_or(std::vector<int>{});
  const int32_t total = r["dailyTotal"]->AsInt();
  const int32_t times = r["dailyTimes"]->AsInt();
  const int32_t join = r["joinCount"]->AsInt();
  const int32_t pass = r["passCount"]->AsInt();
  std::string location = r["local"]->OptString();
  const int32_t localPass = r["localPass"]->AsInt();

  // No JSON is read from here on, so the nine fields change together. The event comes last so that
  // its listeners see the complete new state, in which DailyTimes has replaced the screens' local
  // counting.
  Day = day;
  Chessboard = std::move(fen);
  MoveList = std::move(moves);
  DailyTotal = total;
  DailyTimes = times;
  JoinCount = join;
  PassCount = pass;
  Location = std::move(location);
  LocalPass = localPass;
  EventManager::EndGame_GetEndInfoEvent.Trigger();
}

void EndGameVo::OnGetDayRank(const framework::RPCResp& resp) {
  // Cleared before the check, so a failed reply leaves no list. An empty optional thus means there
  // is no answer, while an empty vector means the server sent no days.
  TimeRankInfosList.reset();
  if (!HasResult(resp)) return;
  const core::PlayerInfo mine = MyCard();
  std::vector<TimeRankInfo> days;
  for (const json::JTokenPtr& day : *resp.Ret->AsArray()) days.emplace_back(*day, mine);
  TimeRankInfosList = std::move(days);
  EventManager::EndGame_OnGetDayRankEvent.Trigger({true});
}

void EndGameVo::OnGetTotalRank(const framework::RPCResp& resp) {
  // Only the own entry is dropped here; TotalRankInfosList keeps its earlier entries until a reply
  // has been read completely.
  me.reset();
  if (!HasResult(resp)) return;
  const json::JToken& r = *resp.Ret;
  TotalRankPlayerInfo mine(MyCard(), *r["me"]);
  std::vector<TotalRankPlayerInfo> list;
  for (const json::JTokenPtr& entry : *r["list"]->AsArray()) list.emplace_back(*entry);
  me = std::move(mine);
  TotalRankInfosList = std::move(list);
  EventManager::EndGame_OnGetTotalRankEvent.Trigger({true});
}

void EndGameVo::OnLike(const framework::RPCResp& resp) {
  if (!HasResult(resp)) return;
  const int likes = resp.Ret->AsInt();
  // The reply is just the new like count, so the player it belongs to has to come from the
  // parameters of the request. A player who is not in the list leaves it unchanged.
  if (!resp.Req || !resp.Req->Param) return;
  const json::JTokenPtr id = resp.Req->Param->Item("id");
  if (!id->IsNumber()) return;
  const int playerId = id->AsInt();
  for (TotalRankPlayerInfo& entry : TotalRankInfosList) {
    if (entry.PlayerInfo.ID != playerId) continue;
    entry.Likes = likes;
    return;
  }
}

void EndGameVo::OnStartGame(const framework::RPCResp& resp) {
  if (!HasResult(resp)) return;
  const json::JToken& r = *resp.Ret;
  std::string name = r["nickname"]->OptString();
  // Without "fastTime" the value is 0, which readers take as no fastest solver yet.
  const int64_t fast = r["fastTime"]->OptLong(0);
  NickName = std::move(name);
  FastTime = fast;
  EventManager::EndGame_OnStartGameEvent.Trigger();
}

void EndGameVo::OnBuyTicket(const framework::RPCResp& resp) {
  if (!HasResult(resp)) return;
  const json::JToken& r = *resp.Ret;
  const int32_t total = r["dailyTotal"]->AsInt();
  const int32_t coin = r["coin"]->AsInt();
  DailyTotal = total;
  // The reply's coin value is set as the new balance, not subtracted as a price. Without a
  // signed-in player or coin record, only DailyTotal is updated.
  if (core::PlayerModule* player = Player(); player && player->Me() && player->Me()->Coin)
    player->Me()->Coin->SetAmount(coin);
  EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  core::StatEvent::每日残局_购买挑战.Trigger();
}

int EndGameVo::PassRate(int32_t passCount, int32_t joinCount) {
  const double divisor = joinCount == 0 ? 1.0 : static_cast<double>(joinCount);
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(passCount) * 100.0 / divisor));
}

}  // namespace xq::game
