#pragma once

#include "runtime/scene/Graphic.h"

namespace xq::framework {

// A raw image that can fall back to a fixed size at a point anchor.
class RawImagePot final : public runtime::ComponentOf<RawImagePot, runtime::RawImage> {
 public:
  static constexpr const char* kTypeName = "RawImagePot";
  runtime::Vector2 OriginSize{100, 100};

  void SetOriginSize() {
    transform().SetAnchorMax(transform().anchorMin());
    transform().SetSizeDelta(OriginSize);
  }
  void Fields(runtime::FieldVisitor& v) override {
    RawImage::Fields(v);
    v.Vec2("OriginSize", OriginSize);
  }
};

}  // namespace xq::framework
