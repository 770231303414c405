#include "framework/rebind/TextFontReassign.h"

#include "framework/localisation/LResources.h"
#include "runtime/scene/Layout.h"

namespace xq::framework {

LocalizedFont::FontRequest TextFontReassign::onFontReq;

void TextFontReassign::ReAssign() {
  if (!text) text = GetComponent<runtime::Text>();
  if (!text || fontPath.empty()) return;
  std::string font;
  if (onFontReq) {
    font = onFontReq(fontPath);
  } else if (runtime::AssetPtr asset = LResources::Load(fontPath, runtime::AssetType::Font)) {
    font = asset->path();
  }
  if (font.empty() || text->font() == font) return;
  text->SetFont(std::move(font));
}

bool TextFontReassign::UpdateFont(const std::string& font) {
  if (!text || text->font() != font || !text->isActiveAndEnabled()) return false;
  runtime::LayoutUtility::ForceRebuildLayoutImmediate(text->transform());
  return true;
}

void TextFontReassign::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.String("fontPath", fontPath);
  v.Reference("text", runtime::SlotFor(text));
}

}  // namespace xq::framework
