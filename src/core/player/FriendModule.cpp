/*
 * Receives the server's friend pushes and keeps the unread chat counts behind the friend red dots.
 * Each login event binds the push handlers on the router; these raise client events or act on the
 * screens through FriendLinks. Unread counts come from chat list replies, while read counts are
 * kept in the player preferences, and a dot's number is the difference between the two. A stored
 * query cursor moves on only when a reply leaves nothing unread.
 */
#include "core/player/FriendModule.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "core/links/FriendLinks.h"
#include "core/links/INetworkReq.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::core {

using framework::LocalizedUtil;
using framework::RPCReqPtr;
using runtime::Log;
using runtime::PlayerPrefs;

const ClientEvent FriendModule::EventOnRequest{"FriendModule.EventOnRequest"};
const ClientEvent FriendModule::EventOnAccept{"FriendModule.EventOnAccept"};
const ClientEvent FriendModule::EventOnRecvChat{"FriendModule.EventOnRecvChat"};
const ClientEvent FriendModule::EventOnReceiveCoin{"FriendModule.EventOnReceiveCoin"};
const ClientEvent FriendModule::EventOnRead{"FriendModule.EventOnRead"};
const ClientEvent FriendModule::EventFriendLeave{"FriendModule.EventFriendLeave"};

namespace {

int CountOf(const std::map<std::string, int>& dict, const std::string& key) {
  auto it = dict.find(key);
  return it == dict.end() ? 0 : it->second;
}

// A member of the push's parameters as text; empty when absent.
std::string ParamText(const RPCReqPtr& req, const char* name) {
  if (!req || !req->Param) return {};
  auto v = req->Param->Item(name);
  return v ? v->OptString() : std::string();
}

}  // namespace

void FriendModule::Init(const framework::JsonLiteDB&, Done done) {
  // Binding waits for the login event, so done runs without waiting for a connection.
  connect_ = NetworkModule::EvtConnect.Register(
      [this](const ClientEvent&, const EventArgs&) { RegisterPushes(); }, life_.Token());
  done();
}

void FriendModule::Ready() {
  // Clearing first makes the stored text the only source. A stored {"42":3} becomes a read count
  // of 3 under the key "42".
  ReadChatDict.clear();
  auto info = json::JObject::OptParse(PlayerPrefs::GetString(kReadChatInfo),
                                      json::JObjectPtr(json::JObject::New()));
  if (!info) return;
  for (const auto& member : *info) ReadChatDict[std::string(member->Name())] = member->OptInt(0);
}

void FriendModule::Destroy() {
  NetworkModule::EvtConnect.Remove(connect_);
  connect_ = 0;
  INetworkReq::Current().Router().Remove("Friend", life_.Token());
}

void FriendModule::RegisterPushes() {
  // The wrapped handlers capture this, so Destroy has to take them off the router before the
  // module goes.
  auto bind = [this](void (FriendModule::*handler)(const RPCReqPtr&)) {
    return [this, handler](const RPCReqPtr& req) { (this->*handler)(req); };
  };
  INetworkReq::Current().Router().Register(
      "Friend", life_.Token(),
      {
          {"OnRequest", bind(&FriendModule::OnRequest)},
          {"OnInviteBattle", bind(&FriendModule::OnInviteBattle)},
          {"OnInviteBattleRefuse", bind(&FriendModule::OnInviteBattleRefuse)},
          {"OnRecvChat", bind(&FriendModule::OnRecvChat)},
          {"OnAccept", bind(&FriendModule::OnAccept)},
          {"OnRefuse", bind(&FriendModule::OnRefuse)},
          {"OnReceiveCoin", bind(&FriendModule::OnReceiveCoin)},
      });
}

void FriendModule::OnRequest(const RPCReqPtr& req) {
  EventOnRequest.Trigger({req});
  FriendLinks::ShowTip(LocalizedUtil::t("MOD_FRIEND_ON_REQUEST"));
}

void FriendModule::OnInviteBattle(const RPCReqPtr& req) {
  // A push without parameters still reaches the dialog, as an empty object rather than null.
  json::JObjectPtr pInfo = req && req->Param ? req->Param : json::JObject::New();
  if (!FriendLinks::Ins().ShowBattleDialog) {
    Log::Warning("[Friend] no battle dialog for an invitation: " + pInfo->ToString());
    return;
  }
  FriendLinks::Ins().ShowBattleDialog(pInfo);
}

void FriendModule::OnInviteBattleRefuse(const RPCReqPtr& req) {
  int64_t desk = 0;
  if (req && req->Param) {
    if (auto d = req->Param->Item("desk")) desk = d->OptLong(0);
  }
  InviteBattleRooms.erase(desk);
  if (FriendLinks::Ins().GameBoardDeskId) {
    auto open = FriendLinks::Ins().GameBoardDeskId();
    // The board is left only if it shows the refused desk: a refusal for desk 7 leaves an open
    // desk 9 alone.
    if (open && *open == desk && FriendLinks::Ins().LeaveGameBoard)
      FriendLinks::Ins().LeaveGameBoard();
  }
  FriendLinks::ShowAlert(LocalizedUtil::t("MOD_FRIEND_ON_INVITE_BATTLE_REFUSE"));
}

void FriendModule::OnRecvChat(const RPCReqPtr& req) {
  EventOnRecvChat.Trigger({req});
  // An unset ChatBoardOpen link counts as closed, so the tip is shown. The event above goes out in
  // both cases.
  bool chatOpen = FriendLinks::Ins().ChatBoardOpen && FriendLinks::Ins().ChatBoardOpen();
  if (!chatOpen) FriendLinks::ShowTip(LocalizedUtil::t("MOD_FRIEND_ON_RECV_CHAT"));
}

void FriendModule::OnAccept(const RPCReqPtr& req) {
  EventOnAccept.Trigger({req});
  FriendLinks::ShowTip(LocalizedUtil::t("MOD_FRIEND_ON_ACCEPT", {ParamText(req, "name")}));
}

void FriendModule::OnRefuse(const RPCReqPtr& req) {
  FriendLinks::ShowTip(LocalizedUtil::t("MOD_FRIEND_ON_REFUSE", {ParamText(req, "name")}));
}

void FriendModule::OnReceiveCoin(const RPCReqPtr& req) { EventOnReceiveCoin.Trigger({req}); }

// Counts one friend's unread messages, or the sum over all friends for -1. With 5 unread and 3
// read the result is 2; a read count above the unread one gives 0, so it can't lower the sum.
int FriendModule::GetFriendRedNumById(int64_t id) const {
  if (id == -1) {
    int sum = 0;
    for (const auto& [key, unread] : UnReadChatDict) {
      int64_t friendId = 0;
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), friendId);
      // The whole key must be a number, so "12a" is skipped. A key of -1 is skipped too, since it
      // would enter this branch again and recurse without end.
      if (ec != std::errc() || end != key.data() + key.size() || friendId == -1) continue;
      sum += GetFriendRedNumById(friendId);
    }
    return sum;
  }
  std::string key = std::to_string(id);
  return std::max(0, CountOf(UnReadChatDict, key) - CountOf(ReadChatDict, key));
}

void FriendModule::SetFriendUnreadInfo(const framework::RPCResp& resp) {
  // A failed query tells nothing: keep the counts and the cursor, so the next
  // query asks again for the same span.
  if (!resp.Success()) return;
  json::JArrayPtr list =
      resp.Ret && resp.Ret->Is(json::JType::Array) ? resp.Ret->AsArray() : nullptr;
  if (!list) {
    Log::Error("[Friend] chat list reply is not a list: " +
               (resp.Ret ? resp.Ret->ToString() : std::string("null")));
    return;
  }
  // An empty list moves the cursor on but leaves both count maps as they are and raises no
  // EventOnRead.
  if (list->Count() == 0) {
    StoreLastChatQuery();
    return;
  }
  bool anyUnread = false;
  for (const auto& item : *list) {
    if (!item || !item->IsObject()) continue;
    auto idTok = item->Item("id");
    if (!idTok) continue;
    int64_t id = idTok->OptLong(0);
    auto unreadTok = item->Item("unread");
    // The reply's count replaces the stored one instead of adding to it, so asking again for the
    // same span doesn't count messages twice.
    UnReadChatDict[std::to_string(id)] = unreadTok ? unreadTok->OptInt(0) : 0;
    // Once one friend has something unread the test is skipped, but the remaining counts are still
    // stored.
    if (!anyUnread) anyUnread = GetFriendRedNumById(id) > 0;
  }
  // Nothing in the reply exceeds its read count, for example 3 unread against 3 read. Both maps
  // are emptied together, because a leftover read count of 3 would hide the next 3 messages
  // counted from the new cursor. If anything is unread, the cursor stays and the next query covers
  // the same span again.
  if (!anyUnread) {
    UnReadChatDict.clear();
    ReadChatDict.clear();
    SaveReadInfo();
    StoreLastChatQuery();
  }
  EventOnRead.Trigger();
}

// Writes the whole read map as one JSON object of friend id to count, the form Ready loads.
// Entries no longer in the map vanish from the preferences.
void FriendModule::SaveReadInfo() {
  auto info = json::JObject::New();
  for (const auto& [key, count] : ReadChatDict) info->Set(key, count);
  PlayerPrefs::SetString(kReadChatInfo, info->ToString());
}

int64_t FriendModule::LastChatQuery() {
  std::string text = PlayerPrefs::GetString(kLastChatQuery, "0");
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text that is empty, out of range or has trailing characters, such as "12x", yields 0, the same
  // cursor as when none was stored.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void FriendModule::StoreLastChatQuery() {
  // The server compares the cursor with its own clock, so it is taken from
  // the server's time, not the device's.
  PlayerPrefs::SetString(kLastChatQuery, std::to_string(FriendLinks::Now() + 1));
}

}  // namespace xq::core
