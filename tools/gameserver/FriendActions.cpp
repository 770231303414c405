// The friend calls the client sends, the desk join of a friend battle, and
// the friend pushes a test or a developer can send to a client.

#include <set>
#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/RecordBook.h"

namespace xq::gameserver {

using json::JArray;
using json::JObject;
using json::JObjectPtr;

namespace {

Reply NotLoggedIn() { return Reply::Error("请先登录"); }

// A sample parameter object of each friend push, as the real server sends it.
JObjectPtr SampleParam(const std::string& method) {
  if (method == "OnInviteBattle") {
    return JObject::Parse(R"({"friend":true,"user":{"id":100002,"name":"棋友"},"desk":31})");
  }
  if (method == "OnInviteBattleRefuse") return JObject::Parse(R"({"desk":31})");
  if (method == "OnRecvChat") {
    return JObject::Parse(
        R"({"user":{"id":100002,"name":"棋友"},"msg":"来一盘？","id":"m1","type":0,"rewarded":false})");
  }
  if (method == "OnAccept" || method == "OnRefuse") return JObject::Parse(R"({"name":"棋友"})");
  if (method == "OnReceiveCoin") return JObject::Parse(R"({"uid":100002,"coin":100})");
  return JObject::New();
}

}  // namespace

const std::set<std::string>& FriendPushes() {
  static const std::set<std::string> pushes = {
      "OnRequest", "OnInviteBattle", "OnInviteBattleRefuse", "OnRecvChat",
      "OnAccept",  "OnRefuse",       "OnReceiveCoin"};
  return pushes;
}

bool PushFriend(GameServer& server, ConnId conn, const std::string& method, JObjectPtr param) {
  if (!FriendPushes().count(method)) return false;
  server.Push(conn, "Friend." + method, param ? param : SampleParam(method));
  return true;
}

std::map<std::string, Handler> FriendActions() {
  std::map<std::string, Handler> a;

  // Unread chats per friend since the given time: this server keeps no chats.
  a["Friend.GetChatListNew"] = [](const Call& call, Session& s) {
    if (!s.player) return NotLoggedIn();
    if (!call.param->Item("chat")->IsNumber()) return Reply::Error("参数无效");
    return Reply::Ok(JArray::New());
  };
  a["Friend.RefuseBattle"] = [](const Call& call, Session& s) {
    if (!s.player) return NotLoggedIn();
    if (call.param->Item("uid")->OptLong(0) <= 0) return Reply::Error("参数无效");
    return Reply::Ok(JObject::New());
  };
  // Whether a player is a friend, and whether the id is the robot seats' (1).
  a["Friend.GetIsFriend"] = [](const Call& call, Session& s) {
    if (!s.player) return NotLoggedIn();
    const int64_t id = call.param->Item("id")->OptLong(0);
    const bool robot = id == 1;
    if (!robot && (id <= 0 || !s.server.PlayerById(id))) return Reply::Error("玩家不存在");
    JObjectPtr r = JObject::New();
    r->Add("friend", s.server.Friends().AreFriends(s.player->id, id));
    r->Add("robot", robot);
    return Reply::Ok(r);
  };
  // A friend request is kept; the social calls that answer it come later.
  a["Friend.Request"] = [](const Call& call, Session& s) {
    if (!s.player) return NotLoggedIn();
    const int64_t uid = call.param->Item("uid")->OptLong(0);
    if (uid == s.player->id || uid <= 0 || !s.server.PlayerById(uid))
      return Reply::Error("玩家不存在");
    if (!s.server.Friends().Request(s.player->id, uid)) return Reply::Error("参数无效");
    return Reply::Ok(JObject::New());
  };
  // The invited player joins the inviter's desk.
  a["Desk.JoinDesk"] = [](const Call& call, Session& s) {
    if (!s.player) return NotLoggedIn();
    int64_t id = call.param->Item("id")->OptLong(0);
    if (id <= 0) return Reply::Error("桌子不存在");
    JObjectPtr desk = JObject::New();
    desk->Add("id", id);
    return Reply::Ok(desk);
  };
  return a;
}

}  // namespace xq::gameserver
