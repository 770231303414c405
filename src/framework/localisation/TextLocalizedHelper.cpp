/*
 * Puts localised text on labels as their components awake. Fields exposes Key to the layout
 * visitor, and Awake looks Key up through LocalizedUtil and writes the result to the Text on the
 * same object. The lookup happens once, so a later change of Key does not reach the label by
 * itself.
 */
#include "framework/localisation/TextLocalizedHelper.h"

#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/ViLanguageText.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Text.h"

namespace xq::framework {

void TextLocalizedHelper::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.String("Key", Key);
}

void TextLocalizedHelper::Awake() {
  auto* label = GetComponent<runtime::Text>();
  if (!label) {
    runtime::Log::Error("没有找到Text组件");
    return;
  }
  label->SetText(LocalizedUtil::ToLocalized(Key));
}

void TextHelper::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.String("Key", Key);
  v.String("OriginStringValue", OriginStringValue);
}

void TextHelper::Awake() {
  auto* label = GetComponent<runtime::Text>();
  // An empty Key leaves the label with the text the layout gave it.
  if (label && !Key.empty()) label->SetText(LocalizedUtil::ToLocalized(Key));
}

void TextHelper::DebugClean() {
  if (auto* label = GetComponent<runtime::Text>()) {
    label->SetFont({});
    label->SetText({});
  }
}

void TextHelper::DebugRecover() {
  auto* label = GetComponent<runtime::Text>();
  // Only an empty label is refilled, so text set after DebugClean is kept.
  if (label && label->text().empty()) label->SetText(OriginStringValue);
}

void RegisterLocalisationComponents() {
  runtime::ComponentRegistry::Register<TextLocalizedHelper>();
  runtime::ComponentRegistry::Register<TextHelper>();
  runtime::ComponentRegistry::Register<ViLanguageText>();
}

}  // namespace xq::framework
