#pragma once

#include <string>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// While it lives, passes the renderer's "the glyphs of this font were
// rebuilt" notice to every re-bound label below its object, so that they lay
// out again with the new glyphs.
class TextFontFix : public runtime::ComponentOf<TextFontFix> {
 public:
  static constexpr const char* kTypeName = "TextFontFix";

  // The notice: the renderer calls it after it rebuilt a font's glyphs.
  static void FontTextureRebuilt(const std::string& font);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh(const std::string& font);
};

}  // namespace xq::framework
