/*
 * Keeps the signed-in player's record and account values, and turns server replies into changes to
 * them and to the owned items. Init installs a placeholder record; the login reply then fills that
 * same object, so holders of the shared pointer see the new values. Reward requests that return an
 * item share one helper, which updates the item module before the caller hears the result. Network
 * replies may arrive after the module is gone, so their callbacks test a token from life_ before
 * touching members. The login steps dereference me_ unchecked and need Init to have run.
 */
#include "core/player/PlayerModule.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/platform/OrrinCenter.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::LocalizedUtil;
using framework::RPCResp;
using runtime::Log;

const ClientEvent PlayerModule::EventMineInfoChanged{"PlayerModule.EventMineInfoChanged"};
const ClientEvent PlayerModule::EventChangeName{"PlayerModule.EventChangeName"};
const ClientEvent PlayerModule::EventCoinChanged{"PlayerModule.EventCoinChanged"};
const ClientEvent PlayerModule::EventBambooChanged{"PlayerModule.EventBambooChanged"};

namespace {

ItemModule* Items() {
  Client* client = Client::Ins();
  return client ? client->Item : nullptr;
}

BagModule* Bag() {
  Client* client = Client::Ins();
  return client ? client->Bag : nullptr;
}

// Ignores a null item or an absent item module, so reply values can be handed over unchecked.
void ApplyItem(const json::JTokenPtr& item) {
  if (ItemModule* items = Items(); items && item) items->SetAmount(*item);
}

}  // namespace

void PlayerModule::Init(const framework::JsonLiteDB&, Done done) {
  auto me = std::make_shared<MeInfo>();
  // The ID of -1 marks the record as not signed in; GetPayResult turns away IDs of 0 and below.
  me->ID = -1;
  me->Name = LocalizedUtil::t("MOD_PLAYER_READ_MINE");
  me->Avatar = json::JInt::New(2);
  me->RScore = 0;
  me->NScore = 0;
  me->SScore = 0;
  me->Ring = 401;
  LoginOut = false;
  SetMe(std::move(me));
  if (done) done();
}

void PlayerModule::Ready() {
  // Every change of the owned bamboo, whoever makes it, tells the store
  // screens' counters.
  ItemModule* items = Items();
  ItemDataPtr bamboo = items ? items->Item(kBambooItemId) : nullptr;
  if (!bamboo) return;
  // The handler already on the item moves into the new one and runs first, so its owner still
  // hears of changes. Running Ready again on the same item would add another layer and fire the
  // event twice per change.
  bamboo->OnAmountChange = [previous = std::move(bamboo->OnAmountChange)] {
    if (previous) previous();
    EventBambooChanged.Trigger();
  };
}

// A new record follows the bag only after InitInfo has run on it, unless the caller has attached
// the entries already.
void PlayerModule::SetMe(std::shared_ptr<MeInfo> me) {
  me_ = std::move(me);
  EventMineInfoChanged.Trigger();
}

void PlayerModule::SaveMyInfo() { EventMineInfoChanged.Trigger(); }

void PlayerModule::ApplyLoginAccount(const json::JObject& r) {
  RemoveAdv = r["removeAdv"]->OptLong(0);
  json::JTokenPtr today = r["today"];
  Today = core::Today(today->IsObject() ? today : json::JTokenPtr(json::JObject::New()));
  json::JTokenPtr location = r["location"];
  // Text, even empty, counts as a stored location. Anything else becomes no value, which is what
  // ShowLocalTip looks for.
  SetLocal(location->IsString() ? std::optional<std::string>(location->AsString()) : std::nullopt);
  ID = r["id"]->OptInt(0);
  NewAccount = r["newAccount"]->OptBool(false);
  json::JTokenPtr endGame = r["endGame"];
  // Falls back to an empty object rather than null because UploadEndGame dereferences it without a
  // check.
  UnlockedEndGame = endGame->IsObject() ? endGame->AsObject() : json::JObject::New();
}

// ID, name and ring keep their old value as the default, while the avatar and both scores are
// overwritten even when the reply lacks them. Coin, Bamboo and SScore are left alone.
void PlayerModule::ApplyLoginRecord(const json::JObject& r) {
  MeInfo& me = *me_;
  me.ID = r["id"]->OptInt(me.ID);
  me.Name = r["name"]->OptString(me.Name);
  me.Avatar = r["avatar"];
  me.NScore = r["nScore"]->GetInt();
  me.RScore = r["rScore"]->GetInt();
  me.Ring = r["ring"]->OptInt(me.Ring);
}

void PlayerModule::ApplyLoginReply(const json::JObject& result,
                                   std::function<void(bool merged)> onMerged) {
  ApplyLoginAccount(result);
  // The bag has to be filled before InitInfo, which takes its coin and bamboo entries from it.
  if (BagModule* bag = Bag()) bag->InitInfo(result["bag"]);
  me_->InitInfo();
  runtime::OwnerToken alive = life_.Token();
  // onMerged runs even if the module has gone by then; only the second InitInfo needs it alive.
  // The token is tested after onMerged, so it also covers a callback that ends the module.
  auto merged = [this, alive, onMerged = std::move(onMerged)](bool ok) {
    if (onMerged) onMerged(ok);
    if (ok && !alive.expired()) me_->InitInfo();
  };
  if (ItemModule* items = Items()) {
    items->MergeLocalItemInfo(std::move(merged));
  } else {
    // Without an item module the caller is told at once, before the record below is applied.
    merged(false);
  }
  ApplyLoginRecord(result);
  SaveMyInfo();
}

void PlayerModule::CheckCoin(int cost, std::function<void(bool)> onDone, bool isOpenTip) {
  // A missing record or coin entry counts as 0 coins, so a cost of 0 still passes.
  const int coins = me_ && me_->Coin ? me_->Coin->Amount() : 0;
  if (coins >= cost) {
    if (onDone) onDone(true);
    return;
  }
  Client* client = Client::Ins();
  const bool tv = client && client->Config && client->Config->TVMode;
  if (tv) {
    // Television mode shows this tip even when isOpenTip is false.
    PlayerLinks::ShowTip(LocalizedUtil::t("UI_PlayerModule_CostCoin_NoEnough"));
  } else if (isOpenTip) {
    PlayerLinks::ShowConfirm(LocalizedUtil::t("MOD_PLAYER_CHECK_COIN"),
                             [] { PlayerLinks::OpenMall(); });
  }
  // Reported here and not from the dialog's callback, so opening the mall never turns this check
  // into a success.
  if (onDone) onDone(false);
}

void PlayerModule::GetAdBamboo() {
  runtime::OwnerToken alive = life_.Token();
  INetworkReq::Current().Req(
      "User.GetAdBamboo", nullptr, true,
      [this, alive](const RPCResp& resp) {
        if (alive.expired() || !resp.Success()) return;
        std::optional<int> total = resp.Ret ? resp.Ret->GetInt() : std::nullopt;
        if (!total) {
          Log::Error("Player: bamboo reward reply without a total: " +
                     (resp.Ret ? resp.Ret->ToString() : std::string("null")));
          return;
        }
        // The record may not have its bamboo entry yet. InitInfo tries to attach it, and if there
        // is still none the total is dropped.
        if (!me_->Bamboo) me_->InitInfo();
        if (!me_->Bamboo) return;
        // The reply carries a total but the tip shows the gain, so the old amount is read before
        // it is overwritten: 120 owned and a total of 150 show 30.
        const int old = me_->Bamboo->Amount();
        me_->Bamboo->SetAmount(*total);
        PlayerLinks::ShowTip(LocalizedUtil::t("GetBamBoo", {*total - old}));
      },
      false, true);
}

void PlayerModule::ItemReward(const std::string& action, json::JObjectPtr param,
                              std::function<void(bool, const json::JTokenPtr&)> onDone) {
  runtime::OwnerToken alive = life_.Token();
  INetworkReq::Current().Req(
      action, std::move(param), true,
      [alive, onDone = std::move(onDone)](const RPCResp& resp) {
        // Once the module is gone the reply is dropped whole: no item is applied and onDone is not
        // called.
        if (alive.expired()) return;
        if (resp.Success()) ApplyItem(resp.Ret);
        if (onDone) onDone(resp.Success(), resp.Ret);
      },
      false, true);
}

void PlayerModule::GetAdCoinReward(int amount, bool showTip, std::function<void(bool)> onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("amount", amount);
  ItemReward("User.GetAdCoinReward", param,
             [amount, showTip, onDone = std::move(onDone)](bool ok, const json::JTokenPtr&) {
               // The tip names the amount asked for; the item applied to the bag comes from the
               // reply.
               if (ok && showTip)
                 PlayerLinks::ShowTip(LocalizedUtil::t("Get_Some_Money", {amount}));
               if (onDone) onDone(ok);
             });
}

void PlayerModule::GetAdBambooReward(int amount, std::function<void(bool)> onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("amount", amount);
  ItemReward("User.GetAdBambooReward", param,
             [onDone = std::move(onDone)](bool ok, const json::JTokenPtr&) {
               if (onDone) onDone(ok);
             });
}

void PlayerModule::GetLocalGameReward(const std::string& key,
                                      std::function<void(bool, ItemInfoPtr)> onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("key", key);
  ItemReward("User.LocalGameReward", param,
             [onDone = std::move(onDone)](bool ok, const json::JTokenPtr& ret) {
               if (!onDone) return;
               // A successful reply whose value is not an object is reported as a failure.
               // Otherwise the caller gets its own ItemInfo built from the reply, not the bag's
               // entry.
               if (ok && ret && ret->IsObject()) {
                 onDone(true, std::make_shared<ItemInfo>(*ret));
               } else {
                 onDone(false, nullptr);
               }
             });
}

void PlayerModule::GetReviewReward(std::function<void(bool)> onDone) {
  ItemReward("User.ReviewReward", nullptr,
             [onDone = std::move(onDone)](bool ok, const json::JTokenPtr&) {
               if (onDone) onDone(ok);
             });
}

void PlayerModule::GetPayResult(std::function<void(bool)> cb) {
  if (!me_ || me_->ID <= 0) {
    if (cb) cb(false);
    return;
  }
  runtime::OwnerToken alive = life_.Token();
  PlayerLinks::Connect([this, alive, cb = std::move(cb)]() mutable {
    if (alive.expired()) return;
    json::JObjectPtr param = json::JObject::New();
    // Read once the connection continues, not when GetPayResult was called, so a login in between
    // sends its own ID.
    param->Add("uid", me_->ID);
    param->Add("appId", framework::OrrinCenter::AppValue(&framework::OrrinConfig::AppID));
    param->Add("pkgType", framework::OrrinCenter::AppValue(&framework::OrrinConfig::PkgType));
    INetworkReq::Current().Req(
        "COrder.GetPayOrderResult", param, true,
        [alive, cb = std::move(cb)](const RPCResp& resp) {
          if (alive.expired()) return;
          if (!resp.Success()) {
            if (cb) cb(false);
            return;
          }
          const json::JTokenPtr& ret = resp.Ret;
          const bool isObject = ret && ret->IsObject();
          json::JArrayPtr rewards =
              isObject && (*ret)["rewards"]->IsArray() ? (*ret)["rewards"]->AsArray() : nullptr;
          Client* client = Client::Ins();
          IVipModel* vip = client ? client->VIP : nullptr;
          // Taken before RewardInfo runs below, since granted compares the old VIP time with the
          // new one.
          const int64_t vipNow = vip ? vip->DurationTime() : 0;
          // A plain flag and value rather than an optional: g++ 12 at -O3 sees
          // the optional's value as possibly unset on the inlined path.
          bool hasVip = false;
          int64_t vipNew = 0;
          if (isObject) {
            if (std::optional<int64_t> v = (*ret)["vip"]->GetLong()) {
              hasVip = true;
              vipNew = *v;
            }
          }
          // Either a non-empty reward list or a longer VIP time counts. With no rewards, a time of
          // 100 and a reply of 400 grant, while a reply of 100 does not.
          const bool granted = (rewards && rewards->Count() > 0) || (hasVip && vipNow < vipNew);
          // The caller sees the bag and the VIP time already updated. Without
          // "vip" the VIP time already bought stays.
          if (rewards) {
            for (const json::JTokenPtr& item : *rewards) ApplyItem(item);
          }
          if (hasVip && vip) vip->VipVo().RewardInfo(resp);
          if (cb) cb(granted);
        },
        false, true);
  });
}

void PlayerModule::ChangeLocal(const std::string& province, const std::string& city) {
  // With a part missing, an empty text is stored rather than no value: Local then shows kNoLocal,
  // yet ShowLocalTip stays false.
  SetLocal(province.empty() || city.empty() ? std::string() : province + "|" + city);
  UploadLocal();
}

void PlayerModule::UploadLocal() {
  if (!ClientLink::LoggedIn()) return;
  json::JObjectPtr param = json::JObject::New();
  // A location never stored goes out as null, an emptied one as empty text.
  param->Put("local", local_ ? json::JTokenPtr(json::JString::New(*local_))
                             : json::JTokenPtr(json::JNull::New()));
  INetworkReq::Current().Req("User.UploadLocal", param, false, nullptr, false, true);
}

void PlayerModule::UploadEndGame(const json::JObjectPtr& compare) {
  // The loop walks only UnlockedEndGame, so the equal count is what rules out extra members in
  // compare. With {"1": 3} here, a compare of {"1": 3, "2": 0} differs by count and {"1": 2} by
  // value; both lead to an upload.
  if (compare && compare->Count() == UnlockedEndGame->Count()) {
    bool same = true;
    for (const json::JTokenPtr& member : *UnlockedEndGame) {
      if (!member->Equals(*(*compare)[member->Name()])) {
        same = false;
        break;
      }
    }
    if (same) return;
  }
  if (!ClientLink::LoggedIn()) return;
  json::JObjectPtr param = json::JObject::New();
  // A copy: the progress may change before the request is written out.
  param->Put("info", UnlockedEndGame->Copy());
  INetworkReq::Current().Req("User.UploadEndGame", param, false, nullptr, false, true);
}

std::string PlayerModule::Local() const {
  return local_ && !local_->empty() ? *local_ : std::string(kNoLocal);
}

}  // namespace xq::core
