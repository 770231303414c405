#pragma once

#include <cstdint>
#include <vector>

#include "core/links/BaseModule.h"

namespace xq::shop {

// The avatar-frame feature's module (the client's "AvatarFrame"): a plain
// module that reads the frame table.
class AvatarFrameModel : public core::BaseModule {
 public:
  AvatarFrameModel() = default;

  // Reads the IDs of table "Frame", then calls done.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // The frame ids in table order.
  const std::vector<int32_t>& FrameIDs() const { return frameIds_; }

 private:
  std::vector<int32_t> frameIds_;
};

}  // namespace xq::shop
