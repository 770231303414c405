/*
 * Loads the shop's offers from the table into lists by kind, picks and orders those the mall may
 * show, and times the free offers. Init empties the old state, fills the lists and, outside
 * television mode, starts a timer that keeps the notify mark in step with the clock. The list
 * getters filter at each call by configuration, season and ownership, so their results are
 * snapshots that share the offers. The free offers rest on two target times, compared with the
 * current time by the queries, the setters and the tick.
 */
#include "core/shop/ShopModule.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/client/TimerModule.h"
#include "core/items/BagModule.h"
#include "core/items/IconModule.h"
#include "core/items/ItemModule.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/Log.h"

namespace xq::core {

using runtime::Log;

namespace {

constexpr const char* kNoSkinList = "没有该皮肤ID";

constexpr ItemType kSkinKinds[] = {ItemType::BackgroundSkin, ItemType::ChessSkin,
                                   ItemType::PieceSkin, ItemType::RingSkin};

// The season a skin's Param "kind|season" names, or none.
std::optional<int> SkinSeason(const std::string& param) {
  // Reads the text between the first and second bar: "a|3" and "a|3|9" both give 3, while "a" has
  // no season.
  const size_t bar = param.find('|');
  if (bar == std::string::npos) return std::nullopt;
  const size_t end = param.find('|', bar + 1);
  std::string_view part(param.data() + bar + 1,
                        (end == std::string::npos ? param.size() : end) - bar - 1);
  int value = 0;
  auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part must be a number: "a|3x" and "a|" give none, and such a skin is then not held
  // back by season.
  if (ec != std::errc() || p != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

int64_t ShopModule::Now() { return framework::TimeUtil::Timestamp(); }

// Added to timestamps, so it must be in the same unit as Now(). Without a system module it is 0,
// and a claimed offer is available again at once.
int64_t ShopModule::Interval() {
  Client* client = Client::Ins();
  return client && client->System ? client->System->FreeAdGetTimeInterval : 0;
}

// Appends to the lists, so they must be empty beforehand; Init sees to that by calling Destroy.
void ShopModule::readTable(const framework::JsonLiteDB& db) {
  auto table = db.Get("Shop");
  if (!table) {
    Log::Error("Shop: the table Shop is missing");
    return;
  }
  Client* client = Client::Ins();
  const ItemModule* items = client ? client->Item : nullptr;
  const IconModule* icons = client ? client->Icon : nullptr;
  auto lookup = [items](int id) { return items ? items->Item(id) : nullptr; };
  auto reader = table->GetReader();
  while (reader.Read()) {
    auto cell = [&](const char* column) {
      json::JTokenPtr v = reader[column];
      // A missing column becomes a none token, so the Opt calls below fall back to their defaults
      // instead of meeting a null pointer.
      return v ? v : json::JTokenPtr(json::JNone::New(column));
    };
    auto offer = std::make_shared<ShopItemData>();
    offer->OrderID = cell("OrderID")->OptInt(0);
    const int type = cell("ShopType")->OptInt(0);
    offer->ShopType = static_cast<ShopType>(type);
    const int itemId = cell("ItemID")->OptInt(0);
    offer->Item = lookup(itemId);
    offer->ItemAmount = cell("ItemAmount")->OptInt(0);
    const int currencyId = cell("CurrencyID")->OptInt(0);
    offer->Currency = lookup(currencyId);
    offer->CurrencyAmount = cell("CurrencyAmount")->OptInt(0);
    offer->Title = cell("Title")->OptString();
    const int icon = cell("Icon")->OptInt(0);
    offer->Sprite = icons ? icons->Item(icon) : IconModule::NullIcon;
    // The error is only logged and the offer is still listed, which is why later code tests Item
    // and Currency before using them.
    if (!offer->Item || !offer->Currency) {
      Log::Error("Shop: offer " + std::to_string(offer->OrderID) + " names item " +
                 std::to_string(itemId) + " or currency " + std::to_string(currencyId) +
                 " without an item row");
    }
    switch (offer->ShopType) {
      case ShopType::Coin:
        CoinShopDataList.push_back(std::move(offer));
        break;
      case ShopType::Bamboo:
        BambooShopDataList.push_back(std::move(offer));
        break;
      case ShopType::Prop:
        PropShopDataList.push_back(std::move(offer));
        break;
      case ShopType::BackSkin:
        SkinShopDataList[ItemType::BackgroundSkin].push_back(std::move(offer));
        break;
      case ShopType::ChessSkin:
        SkinShopDataList[ItemType::ChessSkin].push_back(std::move(offer));
        break;
      case ShopType::PieceSkin:
        SkinShopDataList[ItemType::PieceSkin].push_back(std::move(offer));
        break;
      case ShopType::RingSkin:
        SkinShopDataList[ItemType::RingSkin].push_back(std::move(offer));
        break;
      default:
        // The offer can still be read here because only the other cases move it away.
        Log::Warning("Shop: offer " + std::to_string(offer->OrderID) + " of unknown kind " +
                     std::to_string(type) + " dropped");
        break;
    }
  }
}

void ShopModule::Init(const framework::JsonLiteDB& db, Done done) {
  // Makes a repeated Init start afresh: no offer is listed twice and the old timer is removed
  // before a new one is added.
  Destroy();
  readTable(db);
  // Indexing creates an empty list for a kind without offers, so the lookups by kind return
  // nothing instead of logging an error.
  for (ItemType kind : kSkinKinds) SkinShopDataList[kind];
  Client* client = Client::Ins();
  const bool tv = client && client->Config && client->Config->TVMode;
  if (!tv && client && client->Timer && !tickRegistered_) {
    client->Timer->AddUpdateTimer(
        1, this, [this] { TickTimer(); }, life_.Token());
    tickRegistered_ = true;
  }
  // With a target of zero both free offers can be claimed from the start.
  FreeAdTargetTime = 0;
  FreeAdClickTime = 0;
  FreeAdClickTimes = 0;
  FreeAdTargetTimeBamboo = 0;
  if (done) done();
}

void ShopModule::Destroy() {
  CoinShopDataList.clear();
  PropShopDataList.clear();
  BambooShopDataList.clear();
  SkinShopDataList.clear();
  if (tickRegistered_) {
    Client* client = Client::Ins();
    // The interval and owner must match those given to AddUpdateTimer in Init.
    if (client && client->Timer) client->Timer->RemoveUpdateTimer(1, this);
    tickRegistered_ = false;
  }
}

std::vector<ShopItemDataPtr> ShopModule::GetCoinShopDataList() {
  Client* client = Client::Ins();
  const ClientConfig* config = client ? client->Config.get() : nullptr;
  std::vector<ShopItemDataPtr> out;
  if (config && config->TVMode) {
    for (const auto& o : CoinShopDataList) {
      if (!o->IsAdBuy()) out.push_back(o);
    }
    return out;
  }
  if (config && config->SupportIAP) {
    // The count belongs to the day of the last click. With a count of 1 from yesterday evening,
    // the first call after midnight resets it and the video offers return; later on the same day a
    // count of 1 hides them.
    if (framework::DateTimeExt::GetTodayStart(FreeAdClickTime) <
        framework::DateTimeExt::GetTodayStart(Now())) {
      FreeAdClickTimes = 0;
    }
    for (const auto& o : CoinShopDataList) {
      if (o->IsAdBuy() && FreeAdClickTimes > 0) continue;
      out.push_back(o);
    }
    return out;
  }
  for (const auto& o : CoinShopDataList) {
    if (o->IsAdBuy()) out.push_back(o);
  }
  return out;
}

std::vector<ShopItemDataPtr> ShopModule::GetSkinItemData(ItemType itemType) const {
  auto it = SkinShopDataList.find(itemType);
  if (it == SkinShopDataList.end()) {
    Log::Error(kNoSkinList);
    return {};
  }
  Client* client = Client::Ins();
  // Without a season module the season is 0, so skins that name season 1 or later stay hidden.
  const int season = client && client->Season ? client->Season->CurSeason : 0;
  BagModule* bag = client ? client->Bag : nullptr;
  std::vector<ShopItemDataPtr> owned, seasonal, vip, rest;
  for (const auto& o : it->second) {
    if (o->Item) {
      std::optional<int> from = SkinSeason(o->Item->ItemParam);
      // Comes before the ownership test, so a skin of season 5 is left out during season 4 even if
      // the player has it.
      if (from && *from > season) continue;
    }
    ItemInfoPtr entry = bag && o->Item ? bag->AcquireItemInfo(o->Item->ID) : nullptr;
    // An offer without a currency row counts as a coin offer and lands in the ordinary group.
    const ItemType currency = o->Currency ? o->Currency->ItemType : ItemType::Coin;
    // Ownership wins over currency: an owned VIP or season skin goes to the first group. Within a
    // group the table's order is kept.
    if (entry && entry->Amount() > 0) {
      owned.push_back(o);
    } else if (currency == ItemType::Season) {
      seasonal.push_back(o);
    } else if (currency == ItemType::Vip) {
      vip.push_back(o);
    } else {
      rest.push_back(o);
    }
  }
  std::vector<ShopItemDataPtr> out = std::move(owned);
  for (auto* group : {&rest, &vip, &seasonal}) {
    out.insert(out.end(), group->begin(), group->end());
  }
  return out;
}

// Returns the first match in table order. An unknown kind is logged, whereas an item that is not
// on offer gives null silently.
ShopItemDataPtr ShopModule::GetShopItemDataByTypeAndItemID(ItemType skinType, int itemID) const {
  auto it = SkinShopDataList.find(skinType);
  if (it == SkinShopDataList.end()) {
    Log::Error(kNoSkinList);
    return nullptr;
  }
  for (const auto& o : it->second) {
    if (o->Item && o->Item->ID == itemID) return o;
  }
  return nullptr;
}

ShopItemDataPtr ShopModule::GetPropByType(ItemType itemType) const {
  for (const auto& o : PropShopDataList) {
    if (o->Item && o->Item->ItemType == itemType) return o;
  }
  return nullptr;
}

bool ShopModule::CanFreeCoin() const { return Now() >= FreeAdTargetTime; }
bool ShopModule::CanBamboo() const { return Now() >= FreeAdTargetTimeBamboo; }
// Goes negative once the time has passed: a target of 100 at time 130 gives -30.
int64_t ShopModule::GetRemainFreeCoinTime() const { return FreeAdTargetTime - Now(); }
int64_t ShopModule::GetRemainFreeBamboonTime() const { return FreeAdTargetTimeBamboo - Now(); }

void ShopModule::SetFreeCoinTime() {
  // With an interval of 300, a claim at 1000 sets the target to 1300, and the offer opens again at
  // exactly 1300.
  FreeAdTargetTime = Now() + Interval();
  NotifyMark->ChangeNotify(Now() >= FreeAdTargetTime);
}

void ShopModule::SetFreeBambooTime() {
  FreeAdTargetTimeBamboo = Now() + Interval();
  NotifyMark->ChangeNotify(Now() >= FreeAdTargetTimeBamboo);
}

// Waiting ends by the clock alone, with no event to announce it, so the mark has to be worked out
// again on each tick.
void ShopModule::TickTimer() { NotifyMark->ChangeNotify(CanFreeCoin() || CanBamboo()); }

}  // namespace xq::core
