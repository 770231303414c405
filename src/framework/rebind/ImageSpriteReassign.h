#pragma once

#include <string>

#include "runtime/scene/Graphic.h"

namespace xq::framework {

// Puts a sprite on the image of its object by name when the object comes to
// life: a sprite of the atlas at atlasPath, or, with no atlas, the picture at
// the path spriteName as a whole. Both are looked up in the current
// language's folder, so each language can have its own art.
class ImageSpriteReassign : public runtime::ComponentOf<ImageSpriteReassign> {
 public:
  static constexpr const char* kTypeName = "ImageSpriteReassign";

  std::string atlasPath;
  std::string spriteName;
  bool autoResize = false;
  // Found on first use when not set.
  runtime::Ref<runtime::Image> image;

  // Applies the named sprite again. A missing atlas leaves the image showing
  // nothing; a missing picture leaves its previous sprite.
  void ReAssign();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { ReAssign(); }
};

}  // namespace xq::framework
