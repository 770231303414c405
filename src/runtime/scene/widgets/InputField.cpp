/*
 * Edits a text that other code can set and the user can type into while the field is focused.
 * Typed characters pass through Accepts and onValidateInput into a working copy, and SetText then
 * stores it, refreshes the label and raises onValueChanged. Focus comes from a click or from
 * selection by the event system. DeactivateInputField ends it and raises onEndEdit once per edit,
 * however the edit ends.
 */
#include "runtime/scene/widgets/InputField.h"

#include "base/TextUtil.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

namespace {
// Counts code points rather than bytes, so a multi-byte character is never split: "añb" with limit
// 2 gives "añ", which is three bytes. A limit of zero or less leaves the text whole.
std::string CutToLimit(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t p = 0;
  for (int n = 0; n < limit && p < s.size(); n++) p = base::Utf8Next(s, p);
  return s.substr(0, p);
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool InputField::Accepts(char32_t c, const std::string& cur) const {
  // Control characters are settled before the content type is looked at, so a newline is accepted
  // in a MultiLineNewline field even when its type takes digits only.
  if (c < 0x20 || c == 0x7F) return c == '\n' && lineType == LineType::MultiLineNewline;
  switch (contentType) {
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && cur.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && cur.empty()) ||
             (c == '.' && cur.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return IsAlnum(c);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Name:
      return IsAlnum(c) || c == ' ' || c == '\'' || c >= 0x80;
    case ContentType::EmailAddress:
      return IsAlnum(c) ||
             std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    default:
      return true;
  }
}

// The comparison comes after the cut: with limit 3 and text "abc", setting "abcd" changes nothing
// and raises no event.
void InputField::SetText(std::string t) {
  t = CutToLimit(t, characterLimit);
  if (t == text_) return;
  text_ = std::move(t);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string t) {
  text_ = CutToLimit(t, characterLimit);
  UpdateLabel();
}

std::string InputField::DisplayText() const {
  if (contentType == ContentType::Password || contentType == ContentType::Pin ||
      inputType == InputType::Password)
    return std::string(base::Utf8Length(text_), '*');
  return text_;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    // Typed markup has to appear as the characters typed, not as formatting.
    t->supportRichText = false;
    t->SetText(DisplayText());
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  // Selecting may already set the focus through OnSelect. A field that is already selected is not
  // selected again, so focused_ is also set directly below.
  if (Scene::Ins().eventSystem().currentSelectedGameObject() != &gameObject())
    Scene::Ins().eventSystem().SetSelectedGameObject(&gameObject());
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event is raised, so a listener that causes a deselect does not end the same
  // edit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  if (IsInteractable() && !readOnly) focused_ = true;
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || readOnly || !IsInteractable()) return;
  // The checks see the text as built so far, including characters accepted earlier in this call:
  // typing "1.2.3" into an empty DecimalNumber field gives "1.23". One call raises at most one
  // onValueChanged.
  std::string next = text_;
  int count = static_cast<int>(base::Utf8Length(next));
  for (size_t p = 0; p < utf8.size();) {
    char32_t c = 0;
    if (!base::Utf8Decode(utf8, p, c)) {
      // A malformed byte is dropped rather than stored.
      p++;
      continue;
    }
    if (characterLimit > 0 && count >= characterLimit) break;
    if (!Accepts(c, next)) continue;
    if (onValidateInput) {
      // The hook runs after the content type's rule, and the character it returns is appended
      // without passing that rule again.
      c = onValidateInput(next, count, c);
      if (c == 0) continue;
    }
    base::Utf8Append(next, c);
    count++;
  }
  SetText(std::move(next));
}

void InputField::OnKeyInput(KeyCode key) {
  if (!focused_) return;
  if (key == KeyCode::Backspace && !readOnly && !text_.empty() && IsInteractable()) {
    size_t last = 0;
    // Walks from the start to find where the last code point begins: in "añ" that is byte 1, so
    // "a" remains.
    for (size_t p = 0; p < text_.size(); p = base::Utf8Next(text_, p)) last = p;
    SetText(text_.substr(0, last));
  } else if ((key == KeyCode::Return && lineType != LineType::MultiLineNewline) ||
             key == KeyCode::Escape) {
    // Ending the edit first clears focused_, so a deselect that follows raises no second
    // onEndEdit. A listener may have selected another object meanwhile, so the selection is
    // cleared only if it is still this field. Escape keeps the typed text, as Return does.
    DeactivateInputField();
    if (Scene::Ins().eventSystem().currentSelectedGameObject() == &gameObject())
      Scene::Ins().eventSystem().SetSelectedGameObject(nullptr);
  }
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  if (focused_) DeactivateInputField();
}

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.String("text", text_);
  v.Int("characterLimit", characterLimit);
  v.Enum("contentType", contentType,
         {"Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name",
          "EmailAddress", "Password", "Pin", "Custom"});
  v.Enum("lineType", lineType, {"SingleLine", "MultiLineSubmit", "MultiLineNewline"});
  v.Enum("inputType", inputType, {"Standard", "AutoCorrect", "Password"});
  v.Bool("readOnly", readOnly);
  v.Reference("textComponent", SlotFor(textComponent_));
  v.Reference("placeholder", SlotFor(placeholder_));
  // The limit is visited after the text, so the cut has to wait until both are known.
  text_ = CutToLimit(text_, characterLimit);
}

}  // namespace xq::runtime
