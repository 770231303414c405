// What the server answers after a login: the calls the client queues after
// the login reply, the resume of a running game and the
// feature queries of features this server does not model yet.

#include <string>

#include "gameserver/GameServer.h"

namespace xq::gameserver {
using json::JObject;
using json::JObjectPtr;

namespace {

Reply NeedsLogin() { return Reply::Error("请先登录"); }

}  // namespace

void AddLoginState(GameServer& server, const Player& player, JObject& reply) {
  std::optional<LoginState> state = server.LoginStateOf(player.account);
  if (!state) return;
  if (!state->deskJson.empty()) {
    if (JObjectPtr desk = JObject::OptParse(state->deskJson, nullptr)) reply.Put("desk", desk);
  }
  if (state->stallId != 0) {
    reply.Add("stallId", state->stallId);
    reply.Add("stallDeskId", state->stallDeskId);
  }
  if (state->rewardCoin) reply.Add("rewardCoin", *state->rewardCoin);
  if (state->forbidSpeak) reply.Add("forbidSpeak", *state->forbidSpeak);
}

std::map<std::string, Handler> LoginActions() {
  std::map<std::string, Handler> a;

  // The previous app version's account: nothing to merge here.
  a["User.Merge"] = [](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    return Reply::Ok(JObject::New());
  };
  a["User.ClearRewardCoin"] = [](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    if (std::optional<LoginState> st = s.server.LoginStateOf(s.player->account)) {
      st->rewardCoin.reset();
      s.server.SetLoginState(s.player->account, *st);
    }
    return Reply::Ok(JObject::New());
  };
  a["User.GetUserInfo"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    Player* p = s.server.PlayerById(call.param->Item("id")->OptLong(s.player->id));
    if (!p) return Reply::Error("玩家不存在");
    JObjectPtr r = JObject::New();
    r->Add("id", p->id);
    r->Add("name", p->name);
    r->Add("avatar", "");
    r->Add("nScore", p->nScore);
    r->Add("rScore", p->rScore);
    r->Add("ring", p->ring);
    AddGameCounts(s.server, p->id, *r);
    return Reply::Ok(r);
  };

  // The running game of the player, kept across connections until it is left.
  a["Desk.Resume"] = [](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<LoginState> st = s.server.LoginStateOf(s.player->account);
    if (!st || st->deskJson.empty()) return Reply::Error("对局已结束");
    JObjectPtr desk = JObject::OptParse(st->deskJson, nullptr);
    if (!desk) return Reply::Error("对局已结束");
    return Reply::Ok(desk);
  };
  a["Desk.Leave"] = [](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    if (std::optional<LoginState> st = s.server.LoginStateOf(s.player->account)) {
      st->deskJson.clear();
      st->stallId = 0;
      st->stallDeskId = 0;
      s.server.SetLoginState(s.player->account, *st);
    }
    return Reply::Ok(JObject::New());
  };

  // Feature queries after every login, answered empty until the server
  // models the feature.
  for (const char* query :
       {"Activity.Query", "EndGame.Query", "FlashSales.Query", "NewYearsSign.Query",
        "OnlineGift.Query", "SignIn.GetState", "TimeBox.Query", "Turn.Query"}) {
    a[query] = [](const Call&, Session& s) {
      if (!s.player) return NeedsLogin();
      return Reply::Ok(JObject::New());
    };
  }
  return a;
}

}  // namespace xq::gameserver
