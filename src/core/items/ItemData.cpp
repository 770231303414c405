/*
 * Holds what all item rows share: reading the table cells, finding the bag entry and sending a use
 * to the server. A derived kind builds its request and hands it to SendUse, which applies a
 * successful reply before reporting the outcome, so onDone already sees the new count. Rows must
 * be owned by a shared_ptr: otherwise weak_from_this gives an empty reference and replies are
 * dropped.
 */
#include "core/items/ItemData.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/links/INetworkReq.h"
#include "core/links/PlayerLinks.h"
#include "runtime/core/Log.h"

namespace xq::core {

ItemData::ItemData(int id, std::string name, core::ItemType type, int spriteId,
                   std::string itemParam, int frameId)
    : ID(id),
      Name(std::move(name)),
      ItemType(type),
      SpriteID(spriteId),
      ItemParam(std::move(itemParam)),
      FrameID(frameId) {}

void ItemData::ReadRow(const framework::JsonLiteDB::TableReader& row, int& id, std::string& name,
                       int& spriteId, std::string& param, int& frameId) {
  // A missing cell becomes a JNone token, so the Opt readers below can be called without a null
  // check and give their defaults.
  auto cell = [&](const char* column) {
    json::JTokenPtr v = row[column];
    return v ? v : json::JTokenPtr(json::JNone::New(column));
  };
  id = cell("ID")->OptInt(0);
  name = cell("Name")->OptString();
  spriteId = cell("Icon")->OptInt(0);
  param = cell("Param")->OptString();
  frameId = cell("Frame")->OptInt(0);
}

std::shared_ptr<ItemInfo> ItemData::MyInfo() const {
  Client* client = Client::Ins();
  if (!client || !client->Bag) return nullptr;
  return client->Bag->Item(ID);
}

void ItemData::OnUse(int, const ItemArgs&, ItemUseDone onDone) {
  if (onDone) onDone(false);
}

void ItemData::SendUse(const std::string& action, json::JObjectPtr param,
                       std::function<void(const json::JTokenPtr& result)> apply,
                       ItemUseDone onDone) {
  std::weak_ptr<ItemData> self = weak_from_this();
  INetworkReq::Current().Req(
      action, std::move(param), true,
      [self, apply = std::move(apply), onDone = std::move(onDone)](const framework::RPCResp& resp) {
        // Neither apply nor onDone runs once the row is gone, so a caller must not rely on onDone
        // to release something.
        if (self.expired()) return;
        if (resp.Success() && apply) apply(resp.Ret);
        if (onDone) onDone(resp.Success());
      },
      false, true);
}

void ItemData::SendSkinUse(const std::string& action, ItemUseDone onDone) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", ID);
  std::weak_ptr<ItemData> self = weak_from_this();
  SendUse(
      action, param,
      [self](const json::JTokenPtr&) {
        if (auto skin = self.lock()) PlayerLinks::SkinUseSuccess(*skin);
      },
      std::move(onDone));
}

void ItemData::ApplyAmount(core::ItemType kind, const json::JTokenPtr& result) {
  // A reply of 0 counts as an amount and empties the entry; only a reply without one is logged and
  // leaves the bag alone.
  std::optional<int> amount =
      result && result->IsObject() ? result->Item("amount")->GetInt() : std::nullopt;
  if (!amount) {
    runtime::Log::Error("Item: use reply without an amount: " +
                        (result ? result->ToString() : std::string("null")));
    return;
  }
  Client* client = Client::Ins();
  if (!client || !client->Bag) return;
  if (auto entry = client->Bag->AcquireItemInfo(kind)) entry->SetAmount(*amount);
}

}  // namespace xq::core
