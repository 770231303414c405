/*
 * Keeps the list of member toggles and switches the others off when one goes on. Toggles register
 * themselves and report through NotifyToggleOn. The list holds Refs, so entries whose toggle is
 * gone are skipped when it is read.
 */
#include "runtime/scene/widgets/ToggleGroup.h"

#include <algorithm>

namespace xq::runtime {

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also drops entries whose toggle no longer exists.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Listeners may add or remove members during the loop, which would invalidate iterators, so it
  // goes by index and reads the size each time.
  for (size_t i = 0; i < toggles_.size(); i++) {
    Toggle* t = toggles_[i].get();
    if (!t || t == on || !t->isOn_) continue;
    // Written directly rather than through Set, so the keep-one rule is not consulted.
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

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool saved = allowSwitchOff;
  // The rule is lifted for the loop, or Set would refuse to switch off the last toggle when
  // notifying.
  allowSwitchOff = true;
  for (size_t i = 0; i < toggles_.size(); i++)
    if (Toggle* t = toggles_[i].get()) t->Set(false, notify);
  allowSwitchOff = saved;
}

void ToggleGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("allowSwitchOff", allowSwitchOff);
}

}  // namespace xq::runtime
