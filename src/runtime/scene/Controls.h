#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/Event.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/Text.h"

namespace xq::runtime {

// The base of the controls a pointer can use. interactable false (or a
// canvas group above with interactable false) makes the control ignore the
// pointer and shows its target graphic in the disabled tint.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable and allowed by every canvas group above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }
  bool pressed() const { return pressed_; }

  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override { m.Remap(targetGraphic_); }

 protected:
  void Awake() override;
  void OnEnable() override { UpdateTint(); }
  void LateUpdate() override { UpdateTint(); }
  void UpdateTint();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
};

class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Button";
  Event<> onClick;
  void OnPointerClick(PointerEventData&) override;
};

class ToggleGroup;

// An on/off control; in a group, switching one on switches the others off.
class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Toggle";
  bool isOn() const { return isOn_; }
  // Sets the state and raises onValueChanged when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);
  // The check mark, shown exactly while on.
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    UpdateGraphic();
  }
  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

class ToggleGroup final : public ComponentOf<ToggleGroup> {
 public:
  static constexpr const char* kTypeName = "ToggleGroup";
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  void Fields(FieldVisitor& v) override;
  // Keeps the group's toggles in step: `on` just switched on.
  void NotifyToggleOn(Toggle* on, bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by dragging along the control.
// The fill rectangle's anchors follow the value, and so does the handle.
class Slider final : public ComponentOf<Slider, Selectable>,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
 public:
  static constexpr const char* kTypeName = "Slider";
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }
  RectTransform* fillRect() const { return fillRect_.get(); }
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetFillRect(RectTransform* r) {
    fillRect_ = Ref<RectTransform>(r);
    UpdateVisuals();
  }
  void SetHandleRect(RectTransform* r) {
    handleRect_ = Ref<RectTransform>(r);
    UpdateVisuals();
  }
  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void FromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0;
  Ref<RectTransform> fillRect_, handleRect_;
};

// A scroll position in 0..1 with a handle of `size` (the visible share).
class Scrollbar final : public ComponentOf<Scrollbar, Selectable>,
                        public IDragHandler,
                        public IInitializePotentialDragHandler {
 public:
  static constexpr const char* kTypeName = "Scrollbar";
  SliderDirection direction = SliderDirection::BottomToTop;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  int numberOfSteps = 0;
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r) {
    handleRect_ = Ref<RectTransform>(r);
    UpdateVisuals();
  }
  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override { m.Remap(handleRect_); }

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void FromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0, size_ = 0.2f;
  Vector2 grab_;
  Ref<RectTransform> handleRect_;
};

// A one-line (or multi-line) text entry. A tap selects it for typing; typed
// characters pass the content type's rule and the validation hook, up to
// characterLimit code points (0: no limit). Return ends a one-line edit;
// leaving the field ends the edit too (onEndEdit). The shown text is always
// plain, and in password mode every character shows as '*'.
class InputField final : public ComponentOf<InputField, Selectable>,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public ITextInputHandler {
 public:
  static constexpr const char* kTypeName = "InputField";
  enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
  enum class InputType { Standard, AutoCorrect, Password };

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and raises onValueChanged when it changed.
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  InputType inputType = InputType::Standard;
  bool readOnly = false;
  // Per-character check: the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, int charIndex, char32_t added)> onValidateInput;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t) {
    textComponent_ = Ref<Text>(t);
    UpdateLabel();
  }
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g) {
    placeholder_ = Ref<Graphic>(g);
    UpdateLabel();
  }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the label shows (the text, or stars in password mode).
  std::string DisplayText() const;

  void OnPointerClick(PointerEventData&) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyInput(KeyCode key) override;
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Accepts(char32_t c, const std::string& current) const;
  void UpdateLabel();
  std::string text_;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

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
  void AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
  }
  void ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
  }
  void RefreshShownValue();
  Event<int> onValueChanged;

  Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* t) {
    captionText_ = Ref<Text>(t);
    RefreshShownValue();
  }
  // The inactive template of the list: it holds a Toggle (the item) with a
  // Text (the item label) somewhere below it.
  RectTransform* templateRect() const { return template_.get(); }
  void SetTemplate(RectTransform* t) { template_ = Ref<RectTransform>(t); }
  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData&) override;
  void Fields(FieldVisitor& v) override;
  void RemapRefs(const CloneMap& m) override;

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
