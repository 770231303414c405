#pragma once

#include <functional>
#include <string>

#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Selectable.h"

namespace xq::runtime {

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

}  // namespace xq::runtime
