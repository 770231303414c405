/*
 * Keeps a chosen index into a list of option texts and shows the chosen text in a caption. A click
 * opens a copy of the template with one toggle row per option, or closes the list that is open. A
 * row's toggle event closes the list and passes its index to SetValue, which raises onValueChanged
 * only if the index changed.
 */
#include "runtime/scene/widgets/Dropdown.h"

#include <algorithm>

#include "runtime/scene/widgets/Toggle.h"

namespace xq::runtime {

void Dropdown::SetValueWithoutNotify(int v) {
  // With three options, 7 is stored as 2 and -1 as 0. Without options the index is 0 and the
  // caption becomes empty.
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText_.get())
    t->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_]
                                                                        : std::string());
}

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
  // Rows are copied from the item toggle's own object, so each has a Toggle at its root. The item
  // itself is hidden after the loop.
  for (size_t i = 0; i < options.size(); i++) {
    GameObject* row = GameObject::Instantiate(*proto, holder);
    row->SetName("Item " + std::to_string(i) + ": " + options[i]);
    row->SetActive(true);
    if (auto* label = row->GetComponentInChildren<Text>(true)) label->SetText(options[i]);
    auto* tog = row->GetComponent<Toggle>();
    tog->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
    Ref<Dropdown> self(this);
    // The listener is added after the initial state is set, and it ignores the bool, so switching
    // a row off picks it too. The Ref makes it do nothing once the dropdown is gone.
    tog->onValueChanged.AddListener(
        [self, i](bool) {
          if (!self) return;
          Dropdown* d = self.get();
          // Closing first means that onValueChanged listeners find the list closed and may open it
          // again.
          d->Hide();
          d->SetValue(static_cast<int>(i));
        },
        Token());
  }
  proto->SetActive(false);
  list->SetActive(true);
  list_ = Ref<GameObject>(list);
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) GameObject::Destroy(l);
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

}  // namespace xq::runtime
