#include "shop/events/AvatarFrameModel.h"

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/items/ItemModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/TimeUtil.h"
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

void AvatarFrameModel::OnQuery() {
  core::Client* c = core::Client::Ins();
  const int64_t now = framework::TimeUtil::Timestamp();
  for (auto& [id, d] : AvatarFrameDataDic) {
    d->item = c && c->Item ? c->Item->FindItemById(id) : nullptr;
    d->Type = d->item && d->item->ItemParam == "1";
    d->shopItemData = c && c->Shop
                          ? c->Shop->GetShopItemDataByTypeAndItemID(core::ItemType::RingSkin, id)
                          : nullptr;
    d->Amount = d->shopItemData ? d->shopItemData->CurrencyAmount : 0;
    core::ItemInfoPtr owned = c && c->Bag ? c->Bag->Item(id) : nullptr;
    const bool expired = owned && owned->ValidTime() >= 0 && owned->ValidTime() <= now;
    d->isGet = owned && owned->Amount() > 0 && !expired;
    d->time = d->isGet && owned->ValidTime() >= 0 ? owned->ValidTime() - now : -1;
  }
}

AvatarFrameStateType AvatarFrameModel::GetState(int id) const {
  auto it = AvatarFrameDataDic.find(id);
  if (it == AvatarFrameDataDic.end() || !it->second->isGet) return AvatarFrameStateType::Node;
  return it->second->time >= 0 ? AvatarFrameStateType::Time : AvatarFrameStateType::Permanent;
}

}  // namespace xq::shop
