/*
 * Keeps the client's picture of the chess stalls in step with the server. Replies come in through
 * DispatchReq, which picks the change by action name, and server pushes through the handlers bound
 * in RegisterPushes. Both work on the same shared objects: after a successful entry NowStall and
 * its entry in Stalls are one StallInfo, so a change made through either is seen through both.
 * Handlers look up the stall, member or desk first and drop what they cannot find, then change it,
 * and many pushes end with an event for the screens.
 */
#include "stall/StallVo.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/items/ItemModule.h"
#include "engine/GameEnums.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"
#include "stall/StallLinks.h"
#include "stall/StallModel.h"

namespace xq::stall {

using core::EventManager;
using core::StatEvent;
using framework::LocalizedUtil;
using framework::RPCReqPtr;
using framework::RPCResp;
using json::JToken;
using json::JTokenPtr;

namespace {

// The parameters a request sent (an empty object when it sent none).
const JToken& ParamOf(const RPCResp& resp) {
  // The fallback is static because a reference is returned. Otherwise the reference points into
  // the response's own request and is valid only as long as that is.
  static const json::JObjectPtr kEmpty = json::JObject::New();
  return resp.Req && resp.Req->Param ? *resp.Req->Param : *kEmpty;
}

const JToken& RetOf(const RPCResp& resp) {
  // A reply without a result reads as a none token, which EachOf treats as an empty list.
  static const JTokenPtr kNone = json::JNone::New();
  return resp.Ret ? *resp.Ret : *kNone;
}

// The same for pushes, where the request pointer itself may also be null.
const JToken& ParamOf(const RPCReqPtr& req) {
  static const json::JObjectPtr kEmpty = json::JObject::New();
  return req && req->Param ? *req->Param : *kEmpty;
}

void ApplyItem(const JToken& item) {
  core::Client* client = core::Client::Ins();
  if (client && client->Item) client->Item->SetAmount(item);
}

void DeskNotFound(int deskId) {
  runtime::Log::Error("棋摊桌ID " + std::to_string(deskId) + " 未找到！！");
}

// Every array element as an object; an element of another kind throws.
template <typename F>
void EachOf(const JToken& list, F&& f) {
  // A missing list counts as empty, so callers need not test for optional members.
  if (list.IsNone()) return;
  for (const JTokenPtr& e : *list.AsArray()) f(*e);
}

void MarkOfficial(StallInfo& stall) {
  stall.OwnerName = LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINFO");
  stall.IsGmStall = true;
}

}  // namespace

// Without a model the id is 0, so comparisons with "me" then run against 0.
int StallVo::MyID() const { return model_ ? model_->MyPlayerID() : 0; }

// The gate for pushes that name a stall: null both when no stall is entered and when the push is
// about another one.
StallPtr StallVo::Matching(int id) const {
  return NowStall && NowStall->ID == id ? NowStall : nullptr;
}

MemberPtr StallVo::MemberInfoByID(int uid) const {
  if (!NowStall) return nullptr;
  for (const auto& [id, m] : NowStall->Members) {
    if (m && m->Uid == uid) return m;
  }
  // Blacked members are searched too, because blacking someone takes them out of Members and
  // lifting it must still find them here.
  for (const MemberPtr& m : NowStall->BlackedMembers) {
    if (m && m->Uid == uid) return m;
  }
  return nullptr;
}

DeskPtr StallVo::DeskByID(int deskID) const {
  if (!NowStall) return nullptr;
  auto it = NowStall->Desks.find(deskID);
  return it == NowStall->Desks.end() ? nullptr : it->second;
}

// Drops only this object's references, so a StallInfo held elsewhere lives on. LastStallId, which
// names the stall to enter again after a connect, is left alone.
void StallVo::Clean() {
  NowStall.reset();
  Stalls.clear();
  HotStalls.clear();
  CollectedStalls.clear();
}

void StallVo::DispatchReq(const std::string& action, const RPCResp& resp) {
  // Comes before the success test because a refused entry also changes the state. Other failed
  // replies change nothing.
  if (action == StallConst::StallEnter) return EnterStall(resp);
  if (!resp.Success()) return;
  // Many branches take the new values from what was sent, so the state changes only once the
  // server has accepted them.
  const JToken& param = ParamOf(resp);
  // Finds the desk of the entered stall whose id was sent under key, or null.
  auto desk = [&](const char* key) { return DeskByID(param[key]->AsInt()); };

  if (action == StallConst::GetMyStall) {
    GetMyStall(resp);
  } else if (action == StallConst::CreateStall) {
    CreateStall(resp);
  } else if (action == StallConst::GetHotStall || action == StallConst::GetTestStall) {
    AddHotStalls(resp);
  } else if (action == StallConst::GetGmStall) {
    GetGmStall(resp);
  } else if (action == StallConst::Collect) {
    int id = param["id"]->AsInt();
    // The liked map shares the StallInfo with Stalls instead of copying it.
    if (auto it = Stalls.find(id); it != Stalls.end()) CollectedStalls[id] = it->second;
    StallLinks::ShowTip(LocalizedUtil::ToLocalized("GAMECLIENT_STALLMODULE_SETDATA"));
  } else if (action == StallConst::CancelCollect) {
    CollectedStalls.erase(param["id"]->AsInt());
    StallLinks::ShowTip(LocalizedUtil::ToLocalized("GAME_BOARD_ON_UN_COLLECT_CLICK"));
  } else if (action == StallConst::GetStallsHot) {
    GetStallsHot(resp);
  } else if (action == StallConst::ClearAllDeskDesc) {
    if (NowStall) {
      for (auto& [id, d] : NowStall->Desks) StallModel::ClearDesc(*d);
    }
  } else if (action == StallConst::ChangeStallTitleAndNotice) {
    if (auto it = Stalls.find(param["id"]->AsInt()); it != Stalls.end()) {
      StallModel::SetTitleAndNotice(*it->second, param["title"]->AsString(),
                                    param["notice"]->AsString());
    }
  } else if (action == StallConst::GetMembers) {
    GetMembers(resp);
  } else if (action == StallConst::StallLeave) {
    // The count is lowered before NowStall is let go, because Stalls may hold the same object and
    // go on showing its count. It does not drop below 0.
    if (NowStall && NowStall->OnlineCount > 0) NowStall->OnlineCount--;
    NowStall.reset();
    // Without this the next connect would enter the stall the player has just left.
    LastStallId.reset();
  } else if (action == StallConst::StallDelete) {
    Stalls.erase(param["id"]->AsInt());
  } else if (action == StallConst::BuyDesk) {
    BuyDesk(resp);
  } else if (action == StallConst::GetMembersState) {
    GetMembersState(resp);
  } else if (action == StallConst::JoinDesk) {
    JoinDesk(resp);
  } else if (action == StallConst::LeaveStallDesk) {
    LeaveStallDesk();
  } else if (action == StallConst::ChangeReady) {
    bool ready = param["ready"]->AsBool();
    if (DeskInfo && DeskInfo->DeskInfo && DeskInfo->DeskInfo->myPlayer) {
      DeskInfo->DeskInfo->myPlayer->Ready = ready;
    }
    // Fires even when there is no desk or seat whose flag could be set.
    EventManager::EventOwnerReady.Trigger({false});
  } else if (action == StallConst::ChangeDesc) {
    if (DeskPtr d = desk("id")) d->Desc = param["desc"]->AsString();
  } else if (action == StallConst::ChangePasswd) {
    if (DeskPtr d = desk("id")) {
      JTokenPtr p = param["passwd"];
      // A token that is not a string removes the password.
      d->Passwd = p->IsString() ? std::optional<std::string>(p->AsString()) : std::nullopt;
    }
  } else if (action == StallConst::SelectDeskCoin) {
    int coin = param["coin"]->AsInt();
    if (DeskPtr d = desk("id")) d->Coin = coin;
    // Choosing a stake of 0 is stored on the desk like any other but is not counted as a use of
    // stakes.
    if (coin > 0) StatEvent::棋摊内押注使用人数.Trigger();
  } else if (action == StallConst::EditStallDeskRule) {
    if (DeskPtr d = desk("id")) {
      d->TimeOption.TotalTime = param["totalTime"]->AsLong();
      d->TimeOption.StepTime = param["stepTime"]->AsLong();
      d->TimeOption.CountDown = param["countDown"]->AsLong();
    }
  } else if (action == StallConst::EnterStallDeskWatch) {
    // The request holds the live desk's id, which is no key into Desks, so the stall desk is found
    // through StallDeskId instead.
    if (DeskPtr d = DeskByID(StallDeskId))
      d->DeskInfo = std::make_shared<board::DeskInfo>(RetOf(resp));
  } else if (action == StallConst::KickStallDesk) {
    // Empties the opponent's seat without comparing the uid that was sent.
    if (DeskPtr d = desk("id"); d && d->DeskInfo) d->DeskInfo->oppPlayer.reset();
  } else if (action == StallConst::SetStallMemberDuty) {
    if (MemberPtr m = MemberInfoByID(param["uid"]->AsInt())) {
      m->StallDuty = param["duty"]->AsEnum<StallDuty>();
    }
  } else if (action == StallConst::SetStallMemberSpeakForbid) {
    int uid = param["uid"]->AsInt();
    bool forbid = param["forbid"]->AsBool();
    MemberPtr m = MemberInfoByID(uid);
    if (!m) return;
    m->BanSpeak = forbid;
    if (auto it = Stalls.find(param["id"]->AsInt()); it != Stalls.end()) {
      auto& list = it->second->BanSpeakMembers;
      if (forbid) {
        list.push_back(m);
      } else {
        // Removes all entries with this uid, matching by id and not by pointer, since GetMembers
        // builds separate objects for its lists.
        std::erase_if(list, [uid](const MemberPtr& e) { return e && e->Uid == uid; });
      }
    }
  } else if (action == StallConst::SetStallMemberBlack) {
    int uid = param["uid"]->AsInt();
    bool black = param["black"]->AsBool();
    MemberPtr m = MemberInfoByID(uid);
    if (!m) return;
    m->Blacked = black;
    if (auto it = Stalls.find(param["id"]->AsInt()); it != Stalls.end()) {
      StallInfo& s = *it->second;
      if (black) {
        // The local m also holds the member, so erasing it from Members cannot free it. Lifting
        // the ban below only removes the list entry and does not put the member back into Members.
        s.BlackedMembers.push_back(m);
        s.Members.erase(uid);
      } else {
        std::erase_if(s.BlackedMembers, [uid](const MemberPtr& e) { return e && e->Uid == uid; });
      }
    }
  }
  // "Desk.LeaveWatch" changes nothing.
}

void StallVo::GetMyStall(const RPCResp& resp) {
  const JToken& ret = RetOf(resp);
  EachOf(*ret["join"], [&](const JToken& s) {
    int id = s["id"]->AsInt();
    auto it = Stalls.find(id);
    if (it == Stalls.end()) {
      Stalls[id] = std::make_shared<StallInfo>(s);
    } else {
      // A known stall is updated in place, so NowStall and the other maps that share the object
      // see the new data.
      it->second->InitWithJson(s);
    }
  });
  // Rebuilt from the Collected flags of all held stalls, so a like withdrawn elsewhere disappears
  // here as well.
  CollectedStalls.clear();
  for (const auto& [id, s] : Stalls) {
    if (s->Collected) CollectedStalls[id] = s;
  }
  // Id -1 is the official stall. Marking it after the loop covers both a new and a refreshed
  // entry.
  if (auto gm = Stalls.find(-1); gm != Stalls.end()) MarkOfficial(*gm->second);
  CreateNum = ret["create"]->OptInt(0);
}

void StallVo::CreateStall(const RPCResp& resp) {
  const JToken& ret = RetOf(resp);
  auto stall = std::make_shared<StallInfo>(*ret["stall"]);
  Stalls[stall->ID] = stall;
  // Counted locally until the next GetMyStall reply overwrites it with the server's number.
  CreateNum++;
  ApplyItem(*ret["item"]);
  StatEvent::玩家创建棋摊数.Trigger();
}

void StallVo::AddHotStalls(const RPCResp& resp) {
  EachOf(RetOf(resp), [&](const JToken& s) {
    int id = s["id"]->AsInt();
    // Stalls already on the hot list keep their object and data; only unknown ids are added.
    if (!HotStalls.count(id)) HotStalls[id] = std::make_shared<StallInfo>(s);
  });
}

void StallVo::GetGmStall(const RPCResp& resp) {
  auto gm = std::make_shared<StallInfo>(*RetOf(resp)["GmStall"]);
  MarkOfficial(*gm);
  GmStall = gm;
  // The two maps differ on purpose of use: emplace adds the official stall to the hot list but
  // keeps an entry already there, while Stalls is only changed if it already has one, which is
  // then replaced.
  HotStalls.emplace(gm->ID, gm);
  if (auto it = Stalls.find(gm->ID); it != Stalls.end()) it->second = gm;
}

// Handles both outcomes. A refused stall is removed from all three maps, and the member event is
// fired although nobody entered; NowStall and LastStallId stay as they were.
void StallVo::EnterStall(const RPCResp& resp) {
  int id = ParamOf(resp)["id"]->AsInt();
  if (!resp.Success()) {
    Stalls.erase(id);
    HotStalls.erase(id);
    CollectedStalls.erase(id);
    EventManager::EventOnMemberEnter.Trigger();
    return;
  }
  auto stall = std::make_shared<StallInfo>(RetOf(resp));
  // NowStall and Stalls must get the same pointer: some pushes look the stall up in Stalls and
  // others use NowStall, and both have to reach one object.
  NowStall = stall;
  // A stall known under the requested id is replaced under that key; otherwise the id in the reply
  // is the key.
  if (Stalls.count(id)) {
    Stalls[id] = stall;
  } else {
    Stalls[stall->ID] = stall;
  }
  // Remembered so that a later connect can enter this stall again.
  LastStallId = stall->ID;
  if (id == -1) {
    StatEvent::每日官方棋摊进入人数.Trigger();
  } else {
    StatEvent::棋摊进入人数.Trigger();
  }
}

// The reply maps stall ids to online counts: {"12": 5} sets the OnlineCount of stall 12 to 5. Only
// stalls in Stalls are updated, and the event fires once for each of them.
void StallVo::GetStallsHot(const RPCResp& resp) {
  const JToken& ret = RetOf(resp);
  if (!ret.IsObject()) return;
  for (const std::string& key : ret.AsObject()->Keys()) {
    // Keys are stall ids in decimal; anything else names no stall.
    int id = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // from_chars stops at the first character that does not fit, so the end is checked too: "-1"
    // is accepted, "12a" is read as 12 but skipped, and an empty key is an error.
    if (ec != std::errc() || end != key.data() + key.size()) continue;
    auto it = Stalls.find(id);
    if (it == Stalls.end()) continue;
    it->second->OnlineCount = ret[key]->AsInt();
    EventManager::EventStallOnlineChange.Trigger();
  }
}

void StallVo::GetMembers(const RPCResp& resp) {
  // A reply that arrives after the stall was left has nowhere to go.
  if (!NowStall) return;
  const JToken& ret = RetOf(resp);
  // Read all three lists before the held ones change.
  std::vector<MemberPtr> black, forbid;
  std::vector<MemberPtr> normal;
  EachOf(*ret["black"],
         [&](const JToken& m) { black.push_back(std::make_shared<StallMemberInfo>(m)); });
  EachOf(*ret["forbid"],
         [&](const JToken& m) { forbid.push_back(std::make_shared<StallMemberInfo>(m)); });
  EachOf(*ret["normal"],
         [&](const JToken& m) { normal.push_back(std::make_shared<StallMemberInfo>(m)); });
  NowStall->Members.clear();
  NowStall->BanSpeakMembers = std::move(forbid);
  NowStall->BlackedMembers = std::move(black);
  // std::move is only a cast here, so m->Uid is read while m still holds the member. If a uid
  // comes twice, the first entry stays.
  for (MemberPtr& m : normal) NowStall->Members.emplace(m->Uid, std::move(m));
}

void StallVo::BuyDesk(const RPCResp& resp) {
  const JToken& ret = RetOf(resp);
  // The item is applied even if the stall has been left by now, because it belongs to the player
  // and not to the stall.
  if (JTokenPtr item = ret["item"]; !item->IsNone()) ApplyItem(*item);
  std::vector<DeskPtr> desks;
  EachOf(*ret["desks"],
         [&](const JToken& d) { desks.push_back(std::make_shared<board::StallDeskInfo>(d)); });
  if (!NowStall) return;
  for (DeskPtr& d : desks) {
    // emplace reports whether the desk was new. A desk the OnBuyDesk push has already added keeps
    // its object, with its live state, and is not counted.
    if (NowStall->Desks.emplace(d->ID, d).second) StatEvent::玩家使用捐赠玩家数量.Trigger();
  }
}

void StallVo::GetMembersState(const RPCResp& resp) {
  const JToken& ret = RetOf(resp);
  MemberPtr m = MemberInfoByID(ParamOf(resp)["uid"]->AsInt());
  if (!m) return;
  m->StallPlayerState = ret["state"]->AsEnum<StallPlayerState>();
  int deskId = ret["stallDeskId"]->OptInt(-1);
  // -1 stands for no desk in the reply. The member then keeps the StallDeskID it had.
  if (deskId != -1) {
    m->StallDeskID = deskId;
    DeskPtr d = DeskByID(deskId);
    if (d && d->DeskInfo)
      d->DeskInfo->state = ret["deskState"]->OptEnum(engine::GameState::Prepare);
  }
  m->OfflineTime = ret["lastTime"]->OptLong(0);
}

// Two things are called DeskInfo: the member of this class is the stall desk the player sits at,
// and the one inside it is the live state of the game there.
void StallVo::JoinDesk(const RPCResp& resp) {
  DeskPtr d = DeskByID(ParamOf(resp)["id"]->AsInt());
  if (!d) return;
  const JToken& ret = RetOf(resp);
  // Built before anything is assigned, so a reply that cannot be read leaves both the current desk
  // and its old live state in place.
  auto live = std::make_shared<board::DeskInfo>(ret);
  DeskInfo = d;
  d->DeskInfo = std::move(live);
  // A reply without an owner leaves the known one.
  if (JTokenPtr owner = ret["owner"]; !owner->IsNone()) d->OwnerID = owner->AsInt();
}

// Takes the player out of whichever seat holds their id. With me = 7 and seats 7 and 9, seat 7 is
// emptied and the desk goes back to Prepare for 9. Had the other seat been empty, the stake would
// become 0 and the live state would be dropped.
void StallVo::LeaveStallDesk() {
  if (DeskInfo && DeskInfo->DeskInfo) {
    board::DeskInfo& live = *DeskInfo->DeskInfo;
    int me = MyID();
    if (live.myPlayer && live.myPlayer->ID == me) {
      live.myPlayer.reset();
    } else if (live.oppPlayer && live.oppPlayer->ID == me) {
      live.oppPlayer.reset();
    }
    if (!live.myPlayer && !live.oppPlayer) {
      DeskInfo->Coin = 0;
      // This may free the object that live refers to, so live must not be used after it.
      DeskInfo->DeskInfo.reset();
    } else {
      live.state = engine::GameState::Prepare;
    }
  }
  // Runs even when no desk was held: back to the stall's screen if there is one, else to the main
  // screen.
  if (framework::UIGroup* g = StallLinks::StallMain()) {
    StallLinks::GoBackTo(g);
  } else {
    StallLinks::GoBackTo(StallLinks::Main());
  }
}

// --- pushes

void StallVo::RegisterPushes(framework::RPCRouter& router) {
  // Turns a member function into the callback the router expects. The callbacks hold a bare this,
  // which is why they are registered with the token of life_.
  auto bind = [this](void (StallVo::*m)(const RPCReqPtr&)) {
    return [this, m](const RPCReqPtr& req) { (this->*m)(req); };
  };
  router.Register("Stall", life_.Token(),
                  {{"OnMemberEnter", bind(&StallVo::OnMemberEnter)},
                   {"OnMemberLeave", bind(&StallVo::OnMemberLeave)},
                   {"OnMemberStateChange", bind(&StallVo::OnMemberStateChange)},
                   {"OnBuyDesk", bind(&StallVo::OnBuyDesk)},
                   {"OnStallTitleChange", bind(&StallVo::OnStallTitleChange)},
                   {"OnPlayerJoinDesk", bind(&StallVo::OnPlayerJoinDesk)},
                   {"OnPlayerLeaveDesk", bind(&StallVo::OnPlayerLeaveDesk)},
                   {"OnStart", bind(&StallVo::OnStart)},
                   {"OnStallDeskChange", bind(&StallVo::OnStallDeskChange)},
                   {"OnBlack", bind(&StallVo::OnBlack)},
                   {"OnChangeDuty", bind(&StallVo::OnChangeDuty)},
                   {"OnSpeak", bind(&StallVo::OnSpeak)},
                   {"OnWatcherChange", bind(&StallVo::OnWatcherChange)},
                   {"OnChangeCoin", bind(&StallVo::OnChangeCoin)},
                   {"OnChangeSetting", bind(&StallVo::OnChangeSetting)}});
}

void StallVo::OnMemberEnter(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  // Looks in Stalls and not at NowStall, so stalls the player has not entered are kept up to date
  // too.
  auto it = Stalls.find(p["stallId"]->AsInt());
  if (it == Stalls.end()) return;
  // The push's parameters double as the member's own data, next to "stallId".
  StallModel::OnMemberEnter(*it->second, std::make_shared<StallMemberInfo>(p));
  EventManager::EventOnMemberEnter.Trigger();
}

void StallVo::OnMemberLeave(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  auto it = Stalls.find(p["stallId"]->AsInt());
  if (it == Stalls.end()) return;
  // In this push "id" is the member who left, not the stall.
  StallModel::OnMemberLeave(*it->second, p["id"]->AsInt());
  EventManager::EventOnMemberLeave.Trigger();
}

void StallVo::OnMemberStateChange(const RPCReqPtr& req) {
  runtime::Log::Info("状态改变");
  const JToken& p = ParamOf(req);
  if (!Matching(p["id"]->AsInt())) return;
  MemberPtr m = MemberInfoByID(p["uid"]->AsInt());
  if (!m) return;
  m->StallPlayerState = p["state"]->AsEnum<StallPlayerState>();
  EventManager::EventOnMemberStateChange.Trigger();
}

void StallVo::OnBuyDesk(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  auto it = Stalls.find(p["id"]->AsInt());
  if (it == Stalls.end()) return;
  EachOf(*p["desks"], [&](const JToken& d) {
    auto desk = std::make_shared<board::StallDeskInfo>(d);
    // A desk already held keeps its object, so a repeated push, or one that follows the player's
    // own BuyDesk reply, does not wipe its live state.
    it->second->Desks.emplace(desk->ID, desk);
  });
  EventManager::Stall_BuyStallDeskEvent.Trigger();
}

void StallVo::OnStallTitleChange(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  if (!NowStall) return;
  StallModel::SetTitleAndNotice(*NowStall, p["title"]->OptString(), p["notice"]->OptString());
}

void StallVo::OnPlayerJoinDesk(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int deskId = p["stallDeskId"]->AsInt();
  p["uid"]->AsInt();
  int owner = p["owner"]->AsInt();
  DeskPtr d = DeskByID(deskId);
  if (!d) return;
  d->OwnerID = owner;
  // The whole push is handed on as the JSON for the new live state.
  StallModel::OnPlayerJoin(*d, p);
  EventManager::EventStallDeskPlayerJoin.Trigger({deskId});
}

void StallVo::OnPlayerLeaveDesk(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int uid = p["uid"]->AsInt();
  int deskId = p["deskId"]->AsInt();
  int owner = p["owner"]->OptInt(0);
  DeskPtr d = DeskByID(deskId);
  if (!d) return;
  // Kept before the owner is overwritten, so that the last line can tell a real change. With me =
  // 9, going from owner 7 to 9 fires the master event, while 9 to 9 does not.
  int before = d->OwnerID;
  d->OwnerID = owner;
  StallModel::OnPlayerLeave(*d, uid);
  // Tested after the call above, since a desk may have no live state. Where it has one, a player
  // leaving ends the game, so the state returns to Prepare.
  if (d->DeskInfo) d->DeskInfo->state = engine::GameState::Prepare;
  EventManager::EventStallDeskPlayerLeave.Trigger({deskId});
  int me = MyID();
  if (before != me && owner == me) EventManager::EventChangeStallDeskMaster.Trigger();
}

void StallVo::OnStart(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  int deskId = p["deskId"]->AsInt();
  if (!Matching(id)) return;
  DeskPtr d = DeskByID(deskId);
  // A desk unknown in the entered stall is logged, but one without a live state is ignored
  // silently.
  if (!d) return DeskNotFound(deskId);
  if (!d->DeskInfo) return;
  d->DeskInfo->state = engine::GameState::Playing;
  EventManager::EventDeskRefresh.Trigger({deskId});
}

void StallVo::OnStallDeskChange(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  if (!NowStall) return;
  // One push is offered to each desk of the entered stall, and a single event follows for all of
  // them.
  for (auto& [id, d] : NowStall->Desks) d->ChangeDescAndPasswd(p);
  EventManager::EventClearAllDesc.Trigger();
}

void StallVo::OnBlack(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  bool black = p["black"]->AsBool();
  // Recorded for any stall, before the test that limits the rest to the entered one. Lifting the
  // ban needs nothing more than this.
  blackDic[id] = black;
  if (!black || !Matching(id)) return;
  // With no board open the player is sent back to the hall and told at once. During a running game
  // only the event fires, so the game is not cut off. At a stall board with no game running,
  // BlackOut leaves the desk and the stall first.
  IStallGameBoard* board = StallLinks::OpenBoard();
  if (!board) {
    if (framework::UIGroup* hall = StallLinks::Hall()) StallLinks::GoBackTo(hall);
    StallLinks::ShowAlert(LocalizedUtil::ToLocalized("GAMECLIENT_STALLMODULE_ONBLACKLIST"));
    EventManager::EventOnBlackList.Trigger();
    return;
  }
  std::shared_ptr<board::DeskInfo> desk = board->DeskInfo();
  if (desk && desk->state == engine::GameState::Playing) {
    EventManager::EventOnBlackList.Trigger();
    return;
  }
  if (board->GameInfo().Mode != engine::GameMode::StallGame) return;
  // The two leaves have to wait for replies, which this plain handler cannot do, so they run as a
  // separate task under the token of life_.
  runtime::Spawn(BlackOut(id), life_.Token());
}

// The order matters. The desk is left while NowStall is still set, and a successful reply to that
// already changes the screen, so going to the hall has to come after both replies. The id is
// passed by value because the task outlives the push.
runtime::Task<void> StallVo::BlackOut(int stallId) {
  if (!model_) co_return;
  // Both leaves run whatever their outcome; then the player is told.
  (void)co_await model_->Proxy().LeaveStallDesk();
  (void)co_await model_->Proxy().Leave(stallId);
  if (framework::UIGroup* hall = StallLinks::Hall()) StallLinks::GoBackTo(hall);
  StallLinks::ShowAlert(LocalizedUtil::ToLocalized("GAMECLIENT_STALLMODULE_ONBLACKLIST"));
  EventManager::EventOnBlackList.Trigger();
}

void StallVo::OnChangeDuty(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  StallDuty duty = p["duty"]->AsEnum<StallDuty>();
  int uid = p["uid"]->AsInt();
  if (!Matching(id)) return;
  // The tip needs a known member, but the event below fires for any change in the entered stall. A
  // duty other than Manager gives the second text.
  if (MemberPtr m = MemberInfoByID(uid)) {
    m->StallDuty = duty;
    StallLinks::ShowTip(LocalizedUtil::ToLocalized(duty == StallDuty::Manager
                                                       ? "UI_STALLITEMMEMBERBOARD_SETMANAGER"
                                                       : "UI_STALLMEMBERBOARD_NOSETMANAGER"));
  }
  EventManager::EventChangeStallMemberDuty.Trigger();
}

void StallVo::OnSpeak(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  bool ban = p["banSpeak"]->AsBool();
  if (!Matching(id)) return;
  // The push names no member: the ban is about the signed-in player, found by their own id. The
  // tip appears only when a ban is set, the event in both cases.
  if (MemberPtr me = MemberInfoByID(MyID())) me->BanSpeak = ban;
  if (ban) StallLinks::ShowTip(LocalizedUtil::ToLocalized("UI_WATCHCHATPANEL_ONSENDCLICK"));
  EventManager::EventOnBanSpeak.Trigger();
}

void StallVo::OnWatcherChange(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  int deskId = p["stallDeskId"]->AsInt();
  int count = p["count"]->AsInt();
  if (!Matching(id)) return;
  DeskPtr d = DeskByID(deskId);
  // A desk that is unknown or has no live state is skipped without a log entry, since the watcher
  // count is kept in the live state.
  if (!d || !d->DeskInfo) return;
  d->DeskInfo->watcher = count;
  EventManager::EventWatcherChange.Trigger({deskId});
}

void StallVo::OnChangeCoin(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  int deskId = p["deskId"]->AsInt();
  int coin = p["coin"]->AsInt();
  if (!Matching(id)) return;
  DeskPtr d = DeskByID(deskId);
  if (!d) return DeskNotFound(deskId);
  // The stake belongs to the stall desk, so no live state is needed to store it.
  d->Coin = coin;
  EventManager::EventDeskChangeCoin.Trigger({deskId});
}

void StallVo::OnChangeSetting(const RPCReqPtr& req) {
  const JToken& p = ParamOf(req);
  int id = p["id"]->AsInt();
  int deskId = p["deskId"]->AsInt();
  // Built from the push's own fields before the lookups, then assigned as a whole, so the desk
  // does not end up with a half-changed rule.
  engine::TimeOption rule(*p.AsObject());
  if (!Matching(id)) return;
  DeskPtr d = DeskByID(deskId);
  if (!d) return DeskNotFound(deskId);
  d->TimeOption = rule;
  EventManager::EventDeskChangeSetting.Trigger({deskId});
}

}  // namespace xq::stall
