// The main board's queries: how many friends, friend requests and chats came
// since the times the client last looked.

#include <string>

#include "gameserver/GameServer.h"

namespace xq::gameserver {

using json::JObject;
using json::JObjectPtr;

std::map<std::string, Handler> MainBoardActions() {
  std::map<std::string, Handler> a;

  // {friend, chat}: Unix seconds of the client's last look at each. This
  // server keeps no friends or chats yet, so nothing is new.
  a["Friend.RedPoint"] = [](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("请先登录");
    for (const char* since : {"friend", "chat"}) {
      json::JTokenPtr v = call.param ? call.param->Item(since) : nullptr;
      if (v && !v->IsNull() && !v->IsNumber()) return Reply::Error("参数无效");
    }
    JObjectPtr r = JObject::New();
    r->Add("friend", 0);
    r->Add("request", 0);
    r->Add("chat", 0);
    return Reply::Ok(r);
  };

  return a;
}

}  // namespace xq::gameserver
