/*
 * Fits a label's font limits to the interface language when the component awakes, copying the
 * configured pair for that language into the label.
 */
#include "framework/localisation/ViLanguageText.h"

#include "framework/localisation/Localization.h"
#include "runtime/scene/Fields.h"

namespace xq::framework {

void ViLanguageText::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Int("viMaxSize", viMaxSize);
  v.Int("enMaxSize", enMaxSize);
  v.Int("zhMaxSize", zhMaxSize);
  v.Int("zhMinSize", zhMinSize);
  v.Int("enMinSize", enMinSize);
  v.Reference("text", runtime::SlotFor(text));
}

void ViLanguageText::SetText() {
  runtime::Text* label = text ? text.get() : GetComponent<runtime::Text>();
  // The limits matter only to best fit, so a label without it keeps its font size.
  if (!label || !label->resizeTextForBestFit) return;
  int maxSize = 0, minSize = 0;
  switch (Localization::Language()) {
    case LanguageEnum::vi:
      maxSize = viMaxSize;
      // Vietnamese has no minimum field of its own; 10 is fixed here.
      minSize = 10;
      break;
    case LanguageEnum::en:
      maxSize = enMaxSize;
      minSize = enMinSize;
      break;
    case LanguageEnum::zh:
    case LanguageEnum::zht:
      maxSize = zhMaxSize;
      minSize = zhMinSize;
      break;
    default:
      // Other languages keep the sizes the label already has.
      return;
  }
  label->SetFontSize(maxSize);
  label->resizeTextMaxSize = maxSize;
  label->resizeTextMinSize = minSize;
}

}  // namespace xq::framework
