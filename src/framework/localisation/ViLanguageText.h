#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"

namespace xq::framework {

// Per-language font sizes of a best-fit label: Vietnamese and English texts
// run longer than Chinese ones, so they get their own maximum and minimum.
class ViLanguageText : public runtime::ComponentOf<ViLanguageText> {
 public:
  static constexpr const char* kTypeName = "ViLanguageText";

  int viMaxSize = 0;
  int enMaxSize = 0;
  int zhMaxSize = 0;
  int zhMinSize = 0;
  int enMinSize = 0;
  // The label to size; its own object's label when not set.
  runtime::Ref<runtime::Text> text;

  void Fields(runtime::FieldVisitor& v) override;
  void SetText();

 protected:
  void Awake() override { SetText(); }
};

}  // namespace xq::framework
