/*
 * Two small widgets that hide or show their whole object depending on the value given, and write
 * the label only when shown.
 */
#include "framework/ui/RedPoint.h"

namespace xq::framework {

void RedPoint::SetText(int count) {
  if (count < 0) {
    // The label keeps its old text while hidden; the next count of 0 or more overwrites it.
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (countText) countText->SetText(std::to_string(count));
}

void RedPoint::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("countText", runtime::SlotFor(countText));
}

void LoadingItem::SetText(const std::optional<std::string>& text) {
  if (!text) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (Text) Text->SetText(*text);
}

void LoadingItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Text", runtime::SlotFor(Text));
}

}  // namespace xq::framework
