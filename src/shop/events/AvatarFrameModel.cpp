/*
 * Joins the frame table with the bag, item and shop data, and takes the worn frame off when its
 * time runs out. Init builds one record per frame; OnQuery then fills in ownership, price and time
 * left, so it must run after Init and again whenever the bag changes. Time left is stored as
 * seconds at lastRefreshTime and counted down on the device clock by GetTimeId. While the worn
 * frame is timed, a timer calls TimeEvent each second.
 */
#include "shop/events/AvatarFrameModel.h"

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/client/TimerModule.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/items/ItemModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/TimeUtil.h"
#include "runtime/core/Log.h"
#include "shop/IdTableConfig.h"

namespace xq::shop {

void AvatarFrameModel::Init(const framework::JsonLiteDB& db, Done done) {
  frameIds_ = IdTableConfig::ReadIds(db, "Frame");
  AvatarFrameDataDic.clear();
  std::map<int, std::string> descs;
  if (auto t = db.Get("Frame"); t && t->GetColumeOrdinal("Desc") >= 0) {
    auto r = t->GetReader();
    while (r.Read())
      if (auto id = r["ID"]->GetInt()) descs[*id] = r["Desc"]->OptString();
  }
  for (int32_t id : frameIds_) {
    auto d = std::make_shared<AvatarFrameData>();
    d->ID = id;
    // An id without a description gets an empty one, as operator[] inserts it.
    d->Desc = descs[id];
    AvatarFrameDataDic[id] = d;
  }
  if (done) done();
}

AvatarFrameModel* AvatarFrameModel::Ins() {
  core::Client* c = core::Client::Ins();
  return c ? dynamic_cast<AvatarFrameModel*>(c->AvatarFrame) : nullptr;
}

std::shared_ptr<AvatarFrameData> AvatarFrameModel::data() const {
  auto it = AvatarFrameDataDic.find(isSerecc);
  return it == AvatarFrameDataDic.end() ? nullptr : it->second;
}

namespace {

core::Client* C() { return core::Client::Ins(); }

// The server's clock: the time the login reported plus the device seconds
// since; the device clock when no login reported one.
int64_t ServerNow() {
  const int64_t now = framework::TimeUtil::Timestamp();
  core::Client* c = C();
  if (!c || !c->Network || c->Network->ServerTime <= 0) return now;
  // With a ServerTime of 1000 taken at device time 400, device time 460 gives 1060.
  return c->Network->ServerTime + now - c->Network->RefreshServerTime;
}

// Without a player the default frame counts as worn.
int WornFrame() {
  core::Client* c = C();
  auto me = c && c->Player ? c->Player->Me() : nullptr;
  return me ? me->Ring : AvatarFrameModel::kDefaultFrame;
}

}  // namespace

AvatarFrameModel::~AvatarFrameModel() { stopChecking(); }

void AvatarFrameModel::OnQuery() {
  core::Client* c = C();
  const int64_t now = framework::TimeUtil::Timestamp();
  // Rebuilt before the loop over the frames, because owned and GetTimeId read it for each of them.
  AvatarFrameTimeDic.clear();
  if (c && c->Bag) {
    const int64_t serverNow = ServerNow();
    for (const auto& [id, entry] : c->Bag->FindRingItems()) {
      // A ValidTime of 0 or less marks a frame without an end, so it gets no entry here.
      if (!entry || entry->ValidTime() <= 0) continue;
      // An end at 1100 with the server at 1060 leaves 40 seconds.
      const int64_t left = entry->ValidTime() - serverNow;
      if (left <= 0) continue;
      lastRefreshTime = now;
      AvatarFrameTimeDic[id] = left;
    }
  }
  for (auto& [id, d] : AvatarFrameDataDic) {
    d->item = c && c->Item ? c->Item->FindItemById(id) : nullptr;
    d->Type = d->item && d->item->ItemParam == "1";
    d->shopItemData = c && c->Shop
                          ? c->Shop->GetShopItemDataByTypeAndItemID(core::ItemType::RingSkin, id)
                          : nullptr;
    d->Amount = d->shopItemData ? d->shopItemData->CurrencyAmount : 0;
    d->isGet = owned(id);
    d->time = GetTimeId(id);
  }
  // The old check goes first, so repeated queries never leave two timers, and none runs on for a
  // worn frame that is no longer timed.
  stopChecking();
  // Needs the isGet values set in the loop above, since GetState reads them.
  if (GetState(WornFrame()) == AvatarFrameStateType::Time && c && c->Timer) {
    checking_ = true;
    c->Timer->AddUpdateTimer(
        1, this, [this] { TimeEvent(); }, life_.Token());
  }
}

void AvatarFrameModel::stopChecking() {
  // The flag makes this harmless to call when no check runs, as the destructor may do.
  if (!checking_) return;
  checking_ = false;
  if (core::Client* c = C(); c && c->Timer) c->Timer->RemoveUpdateTimer(1, this);
}

bool AvatarFrameModel::owned(int id) const {
  core::Client* c = C();
  core::ItemInfoPtr entry = c && c->Bag ? c->Bag->Item(id) : nullptr;
  if (!entry || entry->Amount() <= 0) return false;
  // A timed frame whose end has passed is no longer owned, even before the
  // server's next bag says so.
  return entry->ValidTime() <= 0 || GetTimeId(id) >= 0;
}

// Subtracts the device seconds passed since lastRefreshTime: 40 stored at 460 gives 10 at 490, and
// at 500 the result 0 is turned into -1.
int64_t AvatarFrameModel::GetTimeId(int id) const {
  auto it = AvatarFrameTimeDic.find(id);
  const int64_t v = it == AvatarFrameTimeDic.end() ? -1 : it->second;
  if (v <= 0) return v;
  const int64_t left = v + lastRefreshTime - framework::TimeUtil::Timestamp();
  return left <= 0 ? -1 : left;
}

AvatarFrameStateType AvatarFrameModel::GetState(int id) const {
  bool isGet;
  if (auto it = AvatarFrameDataDic.find(id); it != AvatarFrameDataDic.end()) {
    isGet = it->second->isGet;
  } else {
    runtime::Log::Warning("AvatarFrame: frame " + std::to_string(id) +
                          " has no Frame row; its state comes from the bag");
    isGet = owned(id);
  }
  // Ownership is tested first, because GetTimeId gives -1 both for a frame without an end and for
  // one not owned.
  if (!isGet) return AvatarFrameStateType::Node;
  return GetTimeId(id) <= 0 ? AvatarFrameStateType::Permanent : AvatarFrameStateType::Time;
}

void AvatarFrameModel::TimeEvent() {
  const int worn = WornFrame();
  // Only -1 goes on to the expiry steps; a running frame leaves here on each tick.
  if (GetTimeId(worn) >= 0) return;
  core::Client* c = C();
  if (c && c->Bag) {
    // The local bag entry is emptied so that owned also answers false before the next bag arrives.
    if (core::ItemInfoPtr entry = c->Bag->Item(worn)) entry->SetAmount(0);
  }
  if (auto me = c && c->Player ? c->Player->Me() : nullptr) me->Ring = kDefaultFrame;
  if (auto it = AvatarFrameDataDic.find(worn); it != AvatarFrameDataDic.end()) {
    it->second->isGet = false;
    it->second->time = -1;
  }
  // Stopped before the event, so listeners already see the default frame worn and Checking false.
  stopChecking();
  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
}

}  // namespace xq::shop
