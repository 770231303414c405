#pragma once

#include <string>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// Sets the text label on its object to the localised text of Key, once, when
// the component is created.
class TextLocalizedHelper : public runtime::ComponentOf<TextLocalizedHelper> {
 public:
  static constexpr const char* kTypeName = "TextLocalizedHelper";

  std::string Key;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// Like TextLocalizedHelper, quietly skipping objects without a label or a
// key; OriginStringValue keeps the layout's own text for the editor tools.
class TextHelper : public runtime::ComponentOf<TextHelper> {
 public:
  static constexpr const char* kTypeName = "TextHelper";

  std::string Key;
  std::string OriginStringValue;

  void Fields(runtime::FieldVisitor& v) override;
  // Editor maintenance: clear the label's font and text / put the original text back.
  void DebugClean();
  void DebugRecover();

 protected:
  void Awake() override;
};

// Makes the label components known to layout files.
void RegisterLocalisationComponents();

}  // namespace xq::framework
