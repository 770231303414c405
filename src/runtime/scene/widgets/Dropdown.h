#pragma once

#include <string>
#include <vector>

#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Selectable.h"

namespace xq::runtime {

// A choice among option texts. A tap opens the option list (a copy of the
// template object, named "Dropdown List", whose item toggle is repeated per
// option); picking an option sets `value`, raises onValueChanged and closes
// the list.
class Dropdown final : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Dropdown";
  std::vector<std::string> options;
  int value() const { return value_; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  Event<int> onValueChanged;

  Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* t) {
    captionText_ = Ref<Text>(t);
    RefreshShownValue();
  }
  // The inactive template of the list: it holds a Toggle (the item) with a
  // Text (the item label) somewhere below it.
  void SetTemplate(RectTransform* t) { template_ = Ref<RectTransform>(t); }
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }

 private:
  int value_ = 0;
  Ref<Text> captionText_;
  Ref<RectTransform> template_;
  Ref<GameObject> list_;
};

}  // namespace xq::runtime
