/*
 * Loads the item table into row objects and brings the bag in line with item objects from the
 * server. Init fills a map for lookup by id and a vector that keeps table order, both sharing the
 * same rows, and the type cell picks each row's class. The amount methods then fetch the bag entry
 * by id and change it through ItemInfo, so its notifications run. Lookups find nothing before Init
 * or after Destroy.
 */
#include "core/items/ItemModule.h"

#include <cmath>
#include <utility>

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/BackCard.h"
#include "core/items/BackgroundSkin.h"
#include "core/items/BagModule.h"
#include "core/items/ChangeNameCard.h"
#include "core/items/ChessSkin.h"
#include "core/items/PieceSkin.h"
#include "core/items/ResetCard.h"
#include "core/items/RingSkin.h"
#include "core/items/TipCard.h"
#include "core/links/INetworkReq.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"

namespace xq::core {

using runtime::Log;

namespace {

BagModule* Bag() {
  Client* client = Client::Ins();
  return client ? client->Bag : nullptr;
}

template <class T>
ItemDataPtr Make(int id, std::string name, ItemType type, int spriteId, std::string param,
                 int frameId) {
  return std::make_shared<T>(id, std::move(name), type, spriteId, std::move(param), frameId);
}

// Keeps empty parts: "2|7" gives "2" and "7", "2|" gives "2" and an empty part, and an empty text
// gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    // After the last separator at is npos; the count is then larger than what is left, and substr
    // cuts it to the end of the text.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

ItemDataPtr ItemModule::MakeItemData(int id, std::string name, ItemType type, int spriteId,
                                     std::string param, int frameId) {
  auto n = std::move(name);
  auto p = std::move(param);
  // Kinds without a class of their own, such as Coin or a number the enum does not name, become
  // plain rows, which refuse a use.
  switch (type) {
    case ItemType::BackCard:
      return Make<BackCard>(id, n, type, spriteId, p, frameId);
    case ItemType::TipCard:
      return Make<TipCard>(id, n, type, spriteId, p, frameId);
    case ItemType::ChangeNameCard:
      return Make<ChangeNameCard>(id, n, type, spriteId, p, frameId);
    case ItemType::ResetCard:
      return Make<ResetCard>(id, n, type, spriteId, p, frameId);
    case ItemType::BackgroundSkin:
      return Make<BackgroundSkin>(id, n, type, spriteId, p, frameId);
    case ItemType::ChessSkin:
      return Make<ChessSkin>(id, n, type, spriteId, p, frameId);
    case ItemType::PieceSkin:
      return Make<PieceSkin>(id, n, type, spriteId, p, frameId);
    case ItemType::RingSkin:
      return Make<RingSkin>(id, n, type, spriteId, p, frameId);
    default:
      return Make<ItemData>(id, n, type, spriteId, p, frameId);
  }
}

void ItemModule::Init(const framework::JsonLiteDB& db, Done done) {
  itemDataDic.clear();
  rows_.clear();
  auto table = db.Get("Item");
  if (!table) {
    Log::Error("Item: the table Item is missing");
  } else {
    Client* client = Client::Ins();
    const SystemModule* system = client ? client->System : nullptr;
    auto reader = table->GetReader();
    while (reader.Read()) {
      int id = 0, spriteId = 0, frameId = 0;
      std::string key, param;
      ItemData::ReadRow(reader, id, key, spriteId, param, frameId);
      json::JTokenPtr typeCell = reader["Type"];
      // A fractional kind is cut to an integer.
      const double typeValue = typeCell ? typeCell->OptDouble(0) : 0;
      const auto type = static_cast<ItemType>(static_cast<int>(std::trunc(typeValue)));
      // The name is translated once here and is constant in the row, so a later change of language
      // does not reach it. Without a system module the raw key is shown.
      std::string name = system ? system->GetLocalization(key) : key;
      ItemDataPtr row =
          MakeItemData(id, std::move(name), type, spriteId, std::move(param), frameId);
      // Skipping the duplicate for both containers keeps ids unique in rows_, so FindItemById and
      // Item give the same row.
      if (itemDataDic.count(id)) {
        Log::Error("Item: item " + std::to_string(id) + " is in the table twice; the first stays");
        continue;
      }
      itemDataDic[id] = row;
      rows_.push_back(std::move(row));
    }
  }
  // Runs even when the table is missing, so start-up goes on with an empty item table.
  if (done) done();
}

void ItemModule::Destroy() {
  itemDataDic.clear();
  rows_.clear();
}

ItemDataPtr ItemModule::Item(int itemId) const {
  auto it = itemDataDic.find(itemId);
  return it == itemDataDic.end() ? nullptr : it->second;
}

ItemDataPtr ItemModule::FindItemById(int itemId) const {
  for (const auto& row : rows_) {
    if (row->ID == itemId) return row;
  }
  return nullptr;
}

ItemDataPtr ItemModule::FindItemByType(ItemType itemType) const {
  for (const auto& row : rows_) {
    if (row->ItemType == itemType) return row;
  }
  return nullptr;
}

// Compares the season as text: for season 7, "2|7" and "2|7|x" match, but "2|07" and "1|7" do not.
ItemDataPtr ItemModule::FindSeasonSkinItem(std::optional<ItemType> skinType, int season) const {
  if (!skinType) return nullptr;
  const std::string seasonText = std::to_string(season);
  for (const auto& row : rows_) {
    if (row->ItemType != *skinType || row->ItemParam.empty()) continue;
    std::vector<std::string> parts = Split(row->ItemParam, '|');
    if (parts.size() >= 2 && parts[0] == "2" && parts[1] == seasonText) return row;
  }
  return nullptr;
}

void ItemModule::SetAmount(const json::JToken& json) {
  std::optional<int> id = json.IsObject() ? json["id"]->GetInt() : std::nullopt;
  std::optional<int> amount = json.IsObject() ? json["amount"]->GetInt() : std::nullopt;
  // Both fields are checked before the bag is touched, because AcquireItemInfo may be asked only
  // for an id that was really sent.
  if (!id || !amount) {
    Log::Error("Item: an item object without id or amount is ignored: " + json.ToString());
    return;
  }
  BagModule* bag = Bag();
  ItemInfoPtr entry = bag ? bag->AcquireItemInfo(*id) : nullptr;
  if (!entry) return;
  entry->SetAmount(*amount);
  // An object without validTime sets -1, so it also clears an expiry the entry had before.
  entry->SetValidTime(json["validTime"]->OptLong(-1));
}

void ItemModule::SetAmount(const ItemInfo& itemInfo) {
  BagModule* bag = Bag();
  if (!bag || !itemInfo.Data) return;
  if (ItemInfoPtr entry = bag->AcquireItemInfo(itemInfo.Data->ID)) {
    entry->SetAmount(itemInfo.Amount());
  }
}

void ItemModule::AddAmount(const json::JToken& json) {
  if (!json.IsObject()) return;
  BagModule* bag = Bag();
  ItemInfoPtr entry = bag ? bag->AcquireItemInfo(json["id"]->OptInt(0)) : nullptr;
  if (!entry) return;
  const int amount = json["amount"]->OptInt(0);
  // A sum below 0 leaves the entry as it is instead of letting SetAmount clamp it: with 2 owned,
  // adding -3 keeps 2.
  if (amount != 0 && static_cast<int64_t>(entry->Amount()) + amount >= 0) {
    entry->SetAmount(entry->Amount() + amount);
  }
}

void ItemModule::MergeLocalItemInfo(std::function<void(bool)> onDone) {
  // Must stay in the same order and length as kLocalItemKeys, since the loop indexes both:
  // kinds[1], BackCard, is sent with the count stored under "UndoMove".
  static constexpr ItemType kinds[] = {ItemType::Coin, ItemType::BackCard, ItemType::TipCard,
                                       ItemType::ChangeNameCard, ItemType::ResetCard};
  json::JArrayPtr counts = json::JArray::New();
  for (size_t i = 0; i < std::size(kinds); i++) {
    json::JObjectPtr o = json::JObject::New();
    ItemDataPtr row = FindItemByType(kinds[i]);
    // A kind without a row is still sent, with id 0, so the list has one entry for each kind.
    o->Add("id", row ? row->ID : 0);
    o->Add("amount", framework::PlayerPrefsAES::GetInt(kLocalItemKeys[i], 0));
    counts->Append(o);
  }
  json::JObjectPtr param = json::JObject::New();
  param->Put("param", counts);
  INetworkReq::Current().Req(
      "User.MergeLocalItem", param, true,
      [onDone = std::move(onDone)](const framework::RPCResp& resp) {
        // On failure the stored counts stay, so a later call can send them again.
        if (resp.Success()) {
          json::JObjectPtr items =
              resp.Ret && resp.Ret->IsObject() ? resp.Ret->AsObject() : json::JObject::New();
          // A success whose result is not an object merges an empty one, and the stored counts are
          // cleared all the same.
          if (BagModule* bag = Bag()) bag->MergeInfo(*items);
          // The server has these counts now; sending them again at the next
          // login would grant them a second time.
          for (const char* key : kLocalItemKeys) {
            if (framework::PlayerPrefsAES::GetInt(key, 0) != 0) {
              framework::PlayerPrefsAES::SetInt(key, 0);
            }
          }
        }
        if (onDone) onDone(resp.Success());
      },
      false, true);
}

}  // namespace xq::core
