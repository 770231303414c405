/*
 * Implements the pointer and keyboard controls on top of Selectable, which holds the pressed state
 * and tints the target graphic. Pointer, key and text events end in a setter that normalises the
 * value, stores it, refreshes the visuals and then raises the change event, so listeners see the
 * finished state. The WithoutNotify setters do the same silently. Fields and RemapRefs write
 * members directly, bypassing the setters, so the OnEnable overrides bring visuals and group
 * membership back in step. Toggles and their ToggleGroup change each other's state, and InputField
 * shares its focus with the scene's event system.
 */
#include "runtime/scene/Controls.h"

#include <cmath>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

// ---------------------------------------------------------------- Selectable

void Selectable::Awake() {
  // Falls back to a graphic on the same object only when none was assigned.
  if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
}

// Dropping the press here keeps the pressed tint from coming back when the control is made
// interactable again.
void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && GroupStateOf(gameObject()).interactable;
}

// Disabled wins over pressed. LateUpdate calls this too, which is how a change in a canvas group
// above reaches the tint without any call on this control.
void Selectable::UpdateTint() {
  if (Graphic* g = targetGraphic_.get())
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Releases without asking IsInteractable, so a control disabled in mid-press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("interactable", interactable_);
  v.Reference("targetGraphic", SlotFor(targetGraphic_));
  v.Colour("normalColor", normalColor);
  v.Colour("pressedColor", pressedColor);
  v.Colour("disabledColor", disabledColor);
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Set(bool on, bool notify) {
  // An unchanged state ends here, before any group work or event.
  if (isOn_ == on) return;
  // Only a notifying switch-off can be refused. With toggles A and B in the group and only A on,
  // tapping A finds no other toggle on and leaves it on.
  if (!on && group_ && !group_->allowSwitchOff && group_->toggles_.size() > 0) {
    // The last toggle on in a group that must keep one stays on.
    bool another = false;
    for (auto& t : group_->toggles_)
      if (t && t.get() != this && t->isOn_) another = true;
    if (!another && notify) return;
  }
  // The state is stored before the group is told, so a listener on another toggle already sees
  // this one on. The others raise their false events first, then this one raises true.
  isOn_ = on;
  UpdateGraphic();
  if (on && group_) group_->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) {
  // Without notification the group rule is not enforced either.
  if (isOn_ == on) return;
  isOn_ = on;
  UpdateGraphic();
  if (on && group_) group_->NotifyToggleOn(this, false);
}

// Leaves the old group before joining the new one. A toggle that joins while on wins: the others
// in the new group go off, with events.
void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (group_) group_->Unregister(this);
  group_ = Ref<ToggleGroup>(g);
  if (g) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this, true);
  }
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

// Fields and RemapRefs can set group_ without registering, so membership is made good here.
// Register ignores a toggle it already holds, which makes repeated enabling harmless.
void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) {
    group_->Register(this);
    if (isOn_) group_->NotifyToggleOn(this, false);
  }
  UpdateGraphic();
}

void Toggle::OnDestroy() {
  if (group_) group_->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Bool("isOn", isOn_);
  v.Reference("group", SlotFor(group_));
  v.Reference("graphic", SlotFor(graphic_));
}

// If the group lies outside the cloned subtree, the reference is kept and the copy joins the same
// group as the original.
void Toggle::RemapRefs(const CloneMap& m) {
  Selectable::RemapRefs(m);
  m.Remap(group_);
  m.Remap(graphic_);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

// Also sweeps out references whose toggle no longer exists.
void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Writes isOn_ directly instead of calling Set, because Set could refuse under the keep-one rule
// and would call back into the group.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Listeners run inside this loop and may register or unregister toggles. An index checked
  // against the current size copes with that, where iterators could be invalidated.
  for (size_t i = 0; i < toggles_.size(); i++) {
    Toggle* t = toggles_[i].get();
    if (!t || t == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->UpdateGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : toggles_)
    if (t && t->isOn_) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (t && t->isOn_) out.push_back(t.get());
  return out;
}

// Lifts the keep-one rule for the length of the loop; otherwise a notifying call would leave the
// last toggle on. The previous setting is restored afterwards.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool saved = allowSwitchOff;
  allowSwitchOff = true;
  for (size_t i = 0; i < toggles_.size(); i++)
    if (Toggle* t = toggles_[i].get()) t->Set(false, notify);
  allowSwitchOff = saved;
}

void ToggleGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("allowSwitchOff", allowSwitchOff);
}

// ---------------------------------------------------------------- Slider

namespace {
// Position of a pointer along a control's rectangle, 0..1 in the direction.
float AlongRect(const RectTransform& t, Vector2 worldPoint, SliderDirection d) {
  // Measures in the control's own space, so its position and scale on the canvas do not matter.
  Vector2 local = t.InverseTransformPoint(worldPoint);
  Rect r = t.rect();
  bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
  float n = vertical ? InverseLerp(r.yMin(), r.yMax(), local.y)
                     : InverseLerp(r.xMin(), r.xMax(), local.x);
  bool reverse = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
  // A pointer at 0.75 from the left reads as 0.25 for RightToLeft.
  return reverse ? 1 - n : n;
}

// Stretches a rectangle over the share from..to of its parent along the direction and over the
// full width across it. Reversed directions mirror the range: 0..0.3 becomes 0.7..1, with the ends
// swapped so that min stays below max.
void SetAnchorsAlong(RectTransform& t, SliderDirection d, float from, float to) {
  bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
  bool reverse = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
  if (reverse) {
    float a = 1 - to, b = 1 - from;
    from = a;
    to = b;
  }
  Vector2 mn = vertical ? Vector2{0, from} : Vector2{from, 0};
  Vector2 mx = vertical ? Vector2{1, to} : Vector2{to, 1};
  t.SetAnchorMin(mn);
  t.SetAnchorMax(mx);
}
}  // namespace

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, value_); }

void Slider::Set(float v, bool notify) {
  // Ordering the bounds keeps std::clamp valid when minValue is greater than maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Must come before the clamp, since NaN passes through std::clamp unchanged.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // The visuals are refreshed even for an equal value, because the range, direction or rectangles
  // may have changed since the last call.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The fill spans from the start to the value, while the handle's two anchors meet at the value: at
// 0.3 they are 0..0.3 and 0.3..0.3.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* f = fillRect_.get()) SetAnchorsAlong(*f, direction, 0, n);
  if (RectTransform* h = handleRect_.get()) SetAnchorsAlong(*h, direction, n, n);
}

void Slider::FromPointer(const PointerEventData& e) {
  // Uses the rectangle that the handle's anchors refer to, so the handle lands under the pointer;
  // then the fill's parent, then the control itself.
  RectTransform* area = handleRect_ && handleRect_->parent() ? handleRect_->parent()
                        : fillRect_ && fillRect_->parent()   ? fillRect_->parent()
                                                             : &transform();
  SetNormalizedValue(AlongRect(*area, e.position, direction));
}

// A press moves the value to the pointer at once, without waiting for a drag.
void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a value written by Fields into range and draws it, without raising an event.
  Set(value_, false);
}

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Float("minValue", minValue);
  v.Float("maxValue", maxValue);
  v.Bool("wholeNumbers", wholeNumbers);
  v.Float("value", value_);
  // The names follow the declaration order of SliderDirection; keep the two in step.
  v.Enum("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  v.Reference("fillRect", SlotFor(fillRect_));
  v.Reference("handleRect", SlotFor(handleRect_));
}

void Slider::RemapRefs(const CloneMap& m) {
  Selectable::RemapRefs(m);
  m.Remap(fillRect_);
  m.Remap(handleRect_);
}

// ---------------------------------------------------------------- Scrollbar

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) v = 0;
  v = Clamp01(v);
  // Snaps to evenly spaced stops that include both ends. With 5 steps, 0.6 becomes round(2.4) / 4
  // = 0.5. One step or fewer leaves the value continuous.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }
void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? Clamp01(s) : 0;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  if (RectTransform* h = handleRect_.get()) {
    // The handle travels only over the part it does not cover. With value 0.25 and size 0.2 it
    // spans 0.2 to 0.4.
    float from = value_ * (1 - size_);
    SetAnchorsAlong(*h, direction, from, from + size_);
  }
}

void Scrollbar::FromPointer(const PointerEventData& e) {
  RectTransform* area = handleRect_ && handleRect_->parent() ? handleRect_->parent() : &transform();
  float n = AlongRect(*area, e.position, direction);
  // The handle's centre follows the pointer.
  float span = 1 - size_;
  // Inverts the placement in UpdateVisuals: with size 0.2, a pointer at 0.3 gives (0.3 - 0.1) /
  // 0.8 = 0.25. A handle that fills the track has no travel, so the value is 0 and nothing is
  // divided by zero.
  SetValue(span <= 0 ? 0 : (n - size_ / 2) / span);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Enum("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  v.Float("value", value_);
  v.Float("size", size_);
  v.Int("numberOfSteps", numberOfSteps);
  v.Reference("handleRect", SlotFor(handleRect_));
  // The visitor may have written these without the setters, so the 0..1 range is restored here.
  value_ = Clamp01(value_);
  size_ = Clamp01(size_);
}

// ---------------------------------------------------------------- InputField

namespace {
// Joins the UTF-8 bytes in [pos, next) into one code point; the length alone selects the form. The
// bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
char32_t DecodeAt(const std::string& s, size_t pos, size_t next) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t n = next - pos;
  if (n == 1) return b(pos);
  if (n == 2) return ((b(pos) & 0x1F) << 6) | (b(pos + 1) & 0x3F);
  if (n == 3) return ((b(pos) & 0x0F) << 12) | ((b(pos + 1) & 0x3F) << 6) | (b(pos + 2) & 0x3F);
  return ((b(pos) & 0x07) << 18) | ((b(pos + 1) & 0x3F) << 12) | ((b(pos + 2) & 0x3F) << 6) |
         (b(pos + 3) & 0x3F);
}

// The reverse of DecodeAt: appends c as one to four bytes. 0x20AC becomes E2 82 AC.
void Encode(std::string& out, char32_t c) {
  if (c < 0x80)
    out.push_back(static_cast<char>(c));
  else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Counts code points, not bytes, so a character is not split. A limit of zero or less means no
// limit.
std::string CutToLimit(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t p = 0;
  for (int n = 0; n < limit && p < s.size(); n++) p = Utf8Next(s, p);
  return s.substr(0, p);
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

// cur is the text so far, and c would go at its end. A minus sign therefore passes only as the
// first character, and a decimal point only once.
bool InputField::Accepts(char32_t c, const std::string& cur) const {
  // Control characters are settled before the content type is looked at; a line break passes only
  // in MultiLineNewline mode.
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

// Only the length limit applies here. Accepts and onValidateInput are run by OnTextInput, so text
// set from code is not filtered.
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
  // One star per code point, so the mask does not reveal how many bytes a character takes. Pin
  // fields are masked as well.
  if (contentType == ContentType::Password || contentType == ContentType::Pin ||
      inputType == InputType::Password)
    return std::string(Utf8Length(text_), '*');
  return text_;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    // Set on every update so that markup typed by the user shows as plain characters.
    t->supportRichText = false;
    t->SetText(DisplayText());
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  if (Scene::Ins().eventSystem().currentSelectedGameObject() != &gameObject())
    Scene::Ins().eventSystem().SetSelectedGameObject(&gameObject());
  // Needed even when the object is already selected: DeactivateInputField leaves the selection
  // alone, so a later tap makes no selection call.
  focused_ = true;
}

void InputField::DeactivateInputField() {
  // Return, loss of selection and disabling can all end the same edit. This check, with the flag
  // cleared before the event, makes onEndEdit fire once for it.
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  if (IsInteractable() && !readOnly) focused_ = true;
}

void InputField::OnDeselect() { DeactivateInputField(); }

// Filters the input character by character into a copy and calls SetText once, so a whole chunk
// raises at most one change event. Typing "1-2" into an empty integer field gives "12", since the
// minus is no longer first.
void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || readOnly || !IsInteractable()) return;
  std::string next = text_;
  int count = static_cast<int>(Utf8Length(next));
  for (size_t p = 0; p < utf8.size();) {
    size_t q = Utf8Next(utf8, p);
    char32_t c = DecodeAt(utf8, p, q);
    p = q;
    // At the limit the rest of the chunk is dropped, whereas a refused character is only skipped.
    if (characterLimit > 0 && count >= characterLimit) break;
    if (!Accepts(c, next)) continue;
    if (onValidateInput) {
      // The hook sees the text including characters accepted earlier in this chunk. Its
      // replacement is inserted without going through Accepts again.
      c = onValidateInput(next, count, c);
      if (c == 0) continue;
    }
    Encode(next, c);
    count++;
  }
  SetText(std::move(next));
}

void InputField::OnKeyInput(KeyCode key) {
  if (!focused_) return;
  if (key == KeyCode::Backspace && !readOnly && !text_.empty() && IsInteractable()) {
    size_t last = 0;
    // UTF-8 is walked from the front to find where the last code point starts, so Backspace
    // removes a whole character.
    for (size_t p = 0; p < text_.size(); p = Utf8Next(text_, p)) last = p;
    SetText(text_.substr(0, last));
  } else if ((key == KeyCode::Return && lineType != LineType::MultiLineNewline) ||
             key == KeyCode::Escape) {
    // Ends the edit before clearing the selection, so an OnDeselect that follows does nothing. The
    // selection is then read afresh, because an onEndEdit listener may have moved it.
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
  // characterLimit has been visited by now, so the text is cut to the limit just read.
  text_ = CutToLimit(text_, characterLimit);
}

void InputField::RemapRefs(const CloneMap& m) {
  Selectable::RemapRefs(m);
  m.Remap(textComponent_);
  m.Remap(placeholder_);
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::SetValueWithoutNotify(int v) {
  // With three options, 7 becomes 2 and -1 becomes 0.
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value_;
  SetValueWithoutNotify(v);
  // Compares after clamping, so an out-of-range request that lands on the current option raises
  // nothing.
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // options is public and Fields writes value_ unclamped, so the index is checked here and the
  // caption goes blank when it does not fit.
  if (Text* t = captionText_.get())
    t->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_]
                                                                        : std::string());
}

// Copies the template, repeats its item once per option and opens the result. list_ is set only at
// the end, so a template without a Toggle leaves the dropdown closed.
void Dropdown::Show() {
  if (list_ || !template_ || options.empty()) return;
  GameObject* list = GameObject::Instantiate(template_->gameObject(), &gameObject());
  list->SetName("Dropdown List");
  list->transform().SetAsLastSibling();
  auto* item = list->GetComponentInChildren<Toggle>(true);
  if (!item) {
    GameObject::DestroyImmediate(list);
    return;
  }
  GameObject* proto = &item->gameObject();
  GameObject* holder = proto->parentObject();
  for (size_t i = 0; i < options.size(); i++) {
    GameObject* row = GameObject::Instantiate(*proto, holder);
    row->SetName("Item " + std::to_string(i) + ": " + options[i]);
    row->SetActive(true);
    if (auto* label = row->GetComponentInChildren<Text>(true)) label->SetText(options[i]);
    auto* tog = row->GetComponent<Toggle>();
    // Marks the current option before the listener is attached, and silently, so that building the
    // list cannot count as a pick.
    tog->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
    Ref<Dropdown> self(this);
    tog->onValueChanged.AddListener(
        [self, i](bool) {
          if (!self) return;
          Dropdown* d = self.get();
          // The list is closed first, so onValueChanged listeners find the dropdown collapsed and
          // may open it again.
          d->Hide();
          d->SetValue(static_cast<int>(i));
        },
        Token());
  }
  // The item served only as a pattern for the rows. It is hidden after the copying, and the list
  // is shown once it is complete.
  proto->SetActive(false);
  list->SetActive(true);
  list_ = Ref<GameObject>(list);
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) GameObject::Destroy(l);
  // Cleared at once so that IsExpanded reports false and Show can run again.
  list_.reset();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (list_)
    Hide();
  else
    Show();
}

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Strings("options", options);
  v.Int("value", value_);
  v.Reference("captionText", SlotFor(captionText_));
  v.Reference("template", SlotFor(template_));
}

void Dropdown::RemapRefs(const CloneMap& m) {
  Selectable::RemapRefs(m);
  m.Remap(captionText_);
  m.Remap(template_);
}

}  // namespace xq::runtime
