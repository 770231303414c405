/*
 * Ties the stall module together: it creates the state object, proxy and config, hands network
 * requests to the proxy, and updates stalls, members and desks held in memory. Ready subscribes to
 * the connect event; each such event registers the push handlers again and re-enters the last
 * stall if one is remembered. Ready, Destroy and the destructor share StopListening, so the handle
 * is dropped on each path. The static helpers work on the records passed to them, and some trigger
 * events or update the open game board.
 */
#include "stall/StallModel.h"

#include <algorithm>
#include <utility>

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "runtime/core/Log.h"
#include "stall/StallLinks.h"

namespace xq::stall {

namespace {

// The module made last while it lives, for a process without a client.
StallModel* g_newest = nullptr;

}  // namespace

StallModel::StallModel(const core::ClientEvent* evtConnect) : evtConnect_(evtConnect) {
  auto vo = std::make_unique<StallVo>();
  auto proxy = std::make_unique<StallProxy>(vo.get());
  auto config = std::make_unique<StallConfig>();
  // The raw pointers are taken before the owners are moved into RegisterVPC. Moving a unique_ptr
  // does not move its object, so they keep pointing at the same instances.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  vo_->SetModel(this);
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
  g_newest = this;
}

StallModel::~StallModel() {
  StopListening();
  // Cleared only if no later module has replaced it: with A made, then B, destroying A leaves B in
  // place.
  if (g_newest == this) g_newest = nullptr;
}

// Prefers the client's module and falls back to the newest one made if there is no client or its
// Stall is not a StallModel. The result can be null.
StallModel* StallModel::Ins() {
  core::Client* client = core::Client::Ins();
  if (client && client->Stall) {
    if (auto* m = dynamic_cast<StallModel*>(client->Stall)) return m;
  }
  return g_newest;
}

// PlayerIdSource overrides the client when set; 0 means that no player is known.
int StallModel::MyPlayerID() const {
  if (PlayerIdSource) return PlayerIdSource();
  core::Client* client = core::Client::Ins();
  return client && client->Player ? client->Player->ID : 0;
}

void StallModel::Ready() {
  BaseModel::Ready();
  // Drops an earlier registration, so calling Ready twice does not make OnConnect run twice per
  // event.
  StopListening();
  if (!evtConnect_) {
    runtime::Log::Warning(
        "[StallModel] no connect event: the stall is not re-entered after a login");
    return;
  }
  connectHandle_ = evtConnect_->Register(
      [this](const core::ClientEvent&, const core::EventArgs&) { OnConnect(); }, life_.Token());
}

void StallModel::Destroy() {
  BaseModel::Destroy();
  // vo_ is used after the base call, so BaseModel::Destroy must leave it alive.
  vo_->Clean();
  StopListening();
}

// A handle of 0 means not registered, which makes repeated calls harmless.
void StallModel::StopListening() {
  if (evtConnect_ && connectHandle_) evtConnect_->Remove(connectHandle_);
  connectHandle_ = 0;
}

void StallModel::OnConnect() {
  // Handlers go to the current router before re-entry is started, so they are in place when the
  // stall is entered again.
  vo_->RegisterPushes(core::INetworkReq::Current().Router());
  if (vo_->LastStallId) runtime::Spawn(ReEnter(*vo_->LastStallId), life_.Token());
}

runtime::Task<void> StallModel::ReEnter(int32_t stallID) {
  co_await proxy_->EnterStall(stallID);
  // Open stall screens redraw, whatever the outcome.
  core::EventManager::EventOnMemberEnter.Trigger();
}

// Takes the desk's own description first, then the owner's name with a localised suffix, then a
// wholly localised default.
std::string StallModel::GetDeskName(const board::StallDeskInfo& info) {
  using framework::LocalizedUtil;
  if (!info.Desc.empty()) return info.Desc;
  if (!info.OwnerName.empty()) {
    return info.OwnerName + LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME_1");
  }
  return LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME");
}

// Counts the desks with at least one free seat; a desk without live info counts as free. Of three
// desks, one without info, one with a single player and one with both, the result is 2.
int StallModel::StallInfoDeskNum(const StallInfo& info) {
  int n = 0;
  for (const auto& [id, d] : info.Desks) {
    if (!d->DeskInfo || !d->DeskInfo->myPlayer || !d->DeskInfo->oppPlayer) n++;
  }
  return n;
}

bool StallModel::GetMyBlackStateByStallId() const {
  if (!vo_->NowStall) return false;
  auto it = vo_->blackDic.find(vo_->NowStall->ID);
  return it != vo_->blackDic.end() && it->second;
}

namespace {

// An index outside 1 to 3 gives null, which StallHotSort turns into an empty list and GetParam
// into an empty array.
const std::map<int, StallPtr>* ListOf(const StallVo& vo, int index) {
  switch (index) {
    case 1:
      return &vo.Stalls;
    case 2:
      return &vo.HotStalls;
    case 3:
      return &vo.CollectedStalls;
    default:
      return nullptr;
  }
}

// The notice as UTF-16 code units, for the ordinal comparison.
std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int len = 1;
    // The lead byte gives the sequence length and its first bits. For C3 A9, 0x03 shifted by six
    // and joined with 0x29 gives 0xE9. A stray continuation byte is taken as a code point of its
    // own.
    if (c >= 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      len = 2;
    }
    // The bound on size keeps a sequence cut off at the end from reading past the string.
    for (int k = 1; k < len && i + k < s.size(); k++) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += len;
    if (cp >= 0x10000) {
      // Code points above the 16-bit range become a surrogate pair: 0x1F600 leaves 0xF600, giving
      // 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace

std::vector<StallPtr> StallModel::StallHotSort(int index) const {
  return StallHotSort(*vo_, index);
}

// Orders by Hot descending, then by shorter notice, then by greater notice. With equal Hot, the
// notices "a", "cc" and "b" come out as "b", "a", "cc". Stalls equal in all keys have no
// guaranteed order, as std::sort is not stable.
std::vector<StallPtr> StallModel::StallHotSort(const StallVo& vo, int index) {
  std::vector<StallPtr> out;
  const std::map<int, StallPtr>* list = ListOf(vo, index);
  if (!list) return out;
  struct Keyed {
    StallPtr stall;
    std::u16string notice;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list->size());
  // Notices are converted once per stall here, not in every comparison. Length counts UTF-16
  // units, so "é" is one long, not two.
  for (const auto& [id, s] : *list) keyed.push_back({s, Utf16(s->Notice)});
  bool official = index == 2;
  std::sort(keyed.begin(), keyed.end(), [official](const Keyed& a, const Keyed& b) {
    if (official) {
      bool ga = a.stall->ID == -1, gb = b.stall->ID == -1;
      // In list 2 the stall with ID -1 goes first whatever its Hot. Deciding only when the two
      // sides differ keeps the ordering consistent for std::sort.
      if (ga != gb) return ga;
    }
    if (a.stall->Hot != b.stall->Hot) return a.stall->Hot > b.stall->Hot;
    if (a.notice.size() != b.notice.size()) return a.notice.size() < b.notice.size();
    return a.notice > b.notice;
  });
  out.reserve(keyed.size());
  for (Keyed& k : keyed) out.push_back(std::move(k.stall));
  return out;
}

json::JArrayPtr StallModel::GetParam(const StallVo& vo, int queryIndex) {
  json::JArrayPtr ids = json::JArray::New();
  if (const std::map<int, StallPtr>* list = ListOf(vo, queryIndex)) {
    for (const auto& [id, s] : *list) ids->Add(id);
  }
  return ids;
}

void StallModel::SetTitleAndNotice(StallInfo& info, std::string title, std::string notice) {
  info.Title = std::move(title);
  info.Notice = std::move(notice);
  core::EventManager::Stall_SetTitleAndNoticeEvent.Trigger();
}

void StallModel::OnMemberEnter(StallInfo& info, MemberPtr member) {
  // The uid is read first because the next line moves the pointer away. The member must not be
  // null.
  int uid = member->Uid;
  info.Members[uid] = std::move(member);
  info.OnlineCount++;
}

// The record stays in Members, marked as left with the time, and only the online count drops. A
// later OnMemberEnter replaces it and counts the player again. An unknown uid changes nothing.
void StallModel::OnMemberLeave(StallInfo& info, int uid) {
  for (auto& [id, m] : info.Members) {
    if (m->Uid != uid) continue;
    m->StallPlayerState = StallPlayerState::Leave;
    m->OfflineTime = framework::TimeUtil::Timestamp();
    info.OnlineCount--;
    return;
  }
}

void StallModel::OnPlayerJoin(board::StallDeskInfo& info, const json::JToken& json) {
  auto live = std::make_shared<board::DeskInfo>(json);
  info.DeskInfo = live;
  IStallGameBoard* board = StallLinks::OpenBoard();
  if (!board) return;
  const std::shared_ptr<board::StallDeskInfo>& own = board->GameInfo().StallDeskInfo;
  // The board is handed the same live object as the stall desk, but only if it is playing this
  // very desk.
  if (own && own->ID == info.ID) board->SetDeskInfo(live);
}

void StallModel::OnPlayerLeave(board::StallDeskInfo& info, int uid) {
  if (!info.DeskInfo) return;
  board::DeskInfo& live = *info.DeskInfo;
  if (live.oppPlayer && live.oppPlayer->ID == uid) live.oppPlayer.reset();
  if (live.myPlayer && live.myPlayer->ID == uid) live.myPlayer.reset();
  // Once both seats are empty the live info is dropped and the stake cleared; while one player
  // remains, both are kept. live refers into the object being released, so it must not be used
  // after the reset.
  if (!live.myPlayer && !live.oppPlayer) {
    info.DeskInfo.reset();
    info.Coin = 0;
  }
}

std::optional<int32_t> StallModel::NowStallID() const {
  if (!vo_->NowStall) return std::nullopt;
  return vo_->NowStall->ID;
}

runtime::Task<framework::RPCResp> StallModel::EnterStall(int32_t id) {
  return proxy_->EnterStall(id);
}

runtime::Task<framework::RPCResp> StallModel::JoinDesk(int32_t id,
                                                       std::optional<std::string> passwd) {
  return proxy_->JoinDesk(id, std::move(passwd));
}

runtime::Task<framework::RPCResp> StallModel::LeaveStallDesk() { return proxy_->LeaveStallDesk(); }

runtime::Task<framework::RPCResp> StallModel::ChangeReady(bool ready) {
  return proxy_->ChangeReady(ready);
}

runtime::Task<framework::RPCResp> StallModel::KickStallDesk(int32_t id, int uid) {
  return proxy_->KickStallDesk(id, uid);
}

runtime::Task<framework::RPCResp> StallModel::EditStallDeskRule(int32_t id, int totalTime,
                                                                int stepTime, int countDown) {
  return proxy_->EditStallDeskRule(id, totalTime, stepTime, countDown);
}

runtime::Task<framework::RPCResp> StallModel::Leave() {
  if (!vo_->NowStall) {
    // Answers with a local error and sends nothing, since there is no stall id to leave.
    co_return framework::RPCResp(nullptr, std::string("no stall entered"), nullptr, nullptr);
  }
  co_return co_await proxy_->Leave(vo_->NowStall->ID);
}

}  // namespace xq::stall
