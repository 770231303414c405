#pragma once

#include <string>

#include "framework/localisation/LocalizedFont.h"
#include "runtime/scene/Text.h"

namespace xq::framework {

// Sets the font of the text label on its object by resource path when the
// object comes to life, so that layouts do not carry fonts and each language
// can bring its own.
class TextFontReassign : public runtime::ComponentOf<TextFontReassign> {
 public:
  static constexpr const char* kTypeName = "TextFontReassign";

  // Decides the font of every such label when installed (the start-up
  // installs one for some languages): font path asked for -> font to use,
  // empty for none. Without it the font is looked up in the language folder.
  static LocalizedFont::FontRequest onFontReq;

  std::string fontPath;
  // Found on first use when not set.
  runtime::Ref<runtime::Text> text;

  // Applies the font again; a font that cannot be found leaves the label's own.
  void ReAssign();
  // After the glyphs of `font` were rebuilt: re-lays the label when it is
  // active and uses that font. True when it did.
  bool UpdateFont(const std::string& font);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { ReAssign(); }
};

}  // namespace xq::framework
