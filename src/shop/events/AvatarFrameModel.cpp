#include "shop/events/AvatarFrameModel.h"

#include "shop/IdTableConfig.h"

namespace xq::shop {

void AvatarFrameModel::Init(const framework::JsonLiteDB& db, Done done) {
  frameIds_ = IdTableConfig::ReadIds(db, "Frame");
  if (done) done();
}

}  // namespace xq::shop
