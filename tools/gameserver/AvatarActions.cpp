// The players' avatars and the desks' preset chat.

#include <cmath>
#include <optional>

#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/StallWorld.h"

namespace xq::gameserver {

using json::JObject;
using json::JObjectPtr;

namespace {

// The built-in avatars a player may choose, and the preset chat lines.
constexpr int kFirstAvatar = 1;
constexpr int kLastAvatar = 15;
constexpr int kPresetCount = 14;

std::optional<int> IntInRange(const json::JTokenPtr& v, int lo, int hi) {
  if (!v || !v->IsNumber()) return std::nullopt;
  // A whole number only: 2.5 names no picture.
  std::optional<double> n = v->GetDouble();
  if (!n || *n != std::floor(*n) || *n < lo || *n > hi) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

std::map<std::string, Handler> AvatarActions() {
  std::map<std::string, Handler> a;

  // Only the built-in pictures can be chosen; anything else is refused and
  // the player keeps the avatar they had.
  a["User.ChangeAvatar"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    std::optional<int> avatar = IntInRange(call.param->Item("avatar"), kFirstAvatar, kLastAvatar);
    if (!avatar) return Reply::Error("参数无效");
    s.player->avatar = *avatar;
    return Reply::Ok(JObject::New());
  };

  // A preset line reaches both seats of the player's desk as {"id", "uid"}
  // (the robot hears nothing); a player at no desk hears their own line.
  a["Desk.SendChatPreset"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    std::optional<int> id = IntInRange(call.param->Item("id"), 0, kPresetCount - 1);
    if (!id) return Reply::Error("参数无效");
    if (s.server.Desks().ChatPreset(s.player->id, *id) ||
        s.server.Stalls().ChatPreset(s.server, s.player->id, *id))
      return Reply::Ok(JObject::New());
    JObjectPtr push = JObject::New();
    push->Add("id", *id);
    push->Add("uid", s.player->id);
    s.server.Push(s.conn, "Desk.OnChatMsgPreset", push);
    return Reply::Ok(JObject::New());
  };
  return a;
}

}  // namespace xq::gameserver
