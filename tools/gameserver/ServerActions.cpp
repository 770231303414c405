// The actions the game server serves by itself. Tests override any of them
// with GameServer::On; further actions are added here as the client needs them.

#include <random>

#include "gameserver/GameServer.h"
#include "gameserver/ServerState.h"

namespace xq::gameserver {
using json::JObject;
using json::JObjectPtr;

namespace {

// The longest account and device identifiers the server keeps (bytes); a
// longer one is refused rather than stored.
constexpr size_t kMaxIdentityBytes = 128;
// A token is 32 hex digits; anything much longer is no token of ours.
constexpr size_t kMaxTokenBytes = 64;

std::string NewToken() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (int i = 0; i < 32; i++) t += hex[rng() % 16];
  return t;
}

// The login reply with the members the client reads.
JObjectPtr LoginResult(const Player& p, const std::string& token, Lang lang, int64_t now) {
  JObjectPtr r = JObject::New();
  r->Add("token", token);
  r->Add("id", p.id);
  r->Add("name", ShownName(p, lang));
  r->Add("avatar", p.avatar);
  r->Add("nScore", p.nScore);
  r->Add("rScore", p.rScore);
  r->Add("ring", p.ring);
  r->Add("serverTime", GameServer::NowUnixSeconds());
  r->Add("removeAdv", 0);
  JObjectPtr today = JObject::New();
  today->Add("TimeZone", 8);
  today->Put("Friend", JObject::New());
  JObjectPtr gameOver = JObject::New();
  gameOver->Add("adTimes", 0);
  today->Put("OnlineGameOver", gameOver);
  r->Put("today", today);
  r->Add("newAccount", p.newAccount);
  r->Add("lastSeason", 0);
  r->Add("curSeason", 1);
  r->Put("endGame", JObject::OptParse(p.endGame));
  if (p.location) r->Add("location", *p.location);
  r->Put("bag", BagJson(p));
  r->Add("vip", VipSecondsLeft(p, now));
  r->Add("firstPayTimes", p.firstPayTimes);
  r->Add("forbidSpeak", static_cast<int64_t>(0));
  r->Put("desk", json::JNull::New());
  return r;
}

Reply SignIn(const Call& call, Session& s, Player& player) {
  const std::string token = NewToken();
  player.tokenHash = TokenHash(token);
  player.lang = s.lang == Lang::En ? "en" : "zh";
  s.server.Login(call.conn, player);
  JObjectPtr r = LoginResult(player, token, s.lang, s.server.Now());
  if (json::JObjectPtr gameOver = r->Item("today")->Item("OnlineGameOver")->GetObject())
    gameOver->Set("adTimes", AddScoreTimesToday(player, s.server.Now()));
  AddLoginState(s.server, player, *r);
  if (auto st = s.server.LoginStateOf(player.account); st && st->vipSeconds)
    r->Add("vip", *st->vipSeconds);
  return Reply::Ok(r);
}

}  // namespace

std::map<std::string, Handler> BuiltInActions() {
  std::map<std::string, Handler> a;

  // A connection without an account: no token, so the client stays a guest.
  a["User.Online"] = [](const Call&, Session&) {
    JObjectPtr r = JObject::New();
    r->Add("serverTime", GameServer::NowUnixSeconds());
    r->Add("forbidSpeak", static_cast<int64_t>(0));
    r->Put("desk", json::JNull::New());
    return Reply::Ok(r);
  };

  // An account login: the account is the login data's open id, else the
  // device. This peer has no account service to check the login data against.
  a["User.Login"] = [](const Call& call, Session& s) {
    JObjectPtr data = call.param->Item("data")->GetObject();
    if (!data) return Reply::Error("登录数据无效");
    std::string account = data->Item("openid")->OptString();
    if (account.size() > kMaxIdentityBytes) return Reply::Error("登录数据无效");
    if (account.empty()) {
      std::string udid = call.param->Item("udid")->OptString();
      if (udid.empty() || udid.size() > kMaxIdentityBytes) return Reply::Error("登录数据无效");
      account = "udid:" + udid;
    }
    return SignIn(call, s, s.server.PlayerFor(account, s.lang));
  };

  // A reconnect must carry the token of the player's latest login.
  a["User.Reconnect"] = [](const Call& call, Session& s) {
    Player* p = s.server.PlayerById(call.param->Item("id")->OptLong(0));
    std::string token = call.param->Item("token")->OptString();
    if (!p || p->tokenHash.empty() || token.empty() || token.size() > kMaxTokenBytes ||
        TokenHash(token) != p->tokenHash) {
      return Reply::Error("登录已失效，请重新登录");
    }
    return SignIn(call, s, *p);
  };

  a.merge(PlayerActions());
  a.merge(ShopActions());
  a.merge(VipActions());
  a.merge(EndGameActions());
  a.merge(FriendActions());
  a.merge(MainBoardActions());
  a.merge(AvatarActions());
  a.merge(StallActions());
  a.merge(SeasonActions());
  a.merge(RecordActions());
  a.merge(FieldActions());
  // Before the activities: its gift codes pass the others on to theirs.
  a.merge(ProfileActions());
  a.merge(ActivityActions());
  a.merge(ResultActions());
  return a;
}

}  // namespace xq::gameserver
