/*
 * Switches between on and off, shows a graphic while on, and works with an optional group to keep
 * one toggle on. A click goes through Set, which applies the group's rule, has the group switch
 * the others off, and then raises its own event. The silent setter changes the state without that
 * rule or any event.
 */
#include "runtime/scene/widgets/Toggle.h"

#include "runtime/scene/widgets/ToggleGroup.h"

namespace xq::runtime {

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  if (!on && group_ && !group_->allowSwitchOff && group_->toggles_.size() > 0) {
    // The last toggle on in a group that must keep one stays on.
    bool another = false;
    for (auto& t : group_->toggles_)
      if (t && t.get() != this && t->isOn_) another = true;
    // With only A on in the group, a click on A is refused and it stays on. If another toggle is
    // on too, A may go off.
    if (!another && notify) return;
  }
  isOn_ = on;
  UpdateGraphic();
  // The others go off, and raise their events, before this toggle raises its own.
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

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (group_) group_->Unregister(this);
  group_ = Ref<ToggleGroup>(g);
  if (g) {
    g->Register(this);
    // A toggle that is on when it joins wins over the members already on, and they raise their
    // events.
    if (isOn_) g->NotifyToggleOn(this, true);
  }
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) {
    // A group filled in by Fields has not gone through SetGroup, so the toggle registers here.
    // Register ignores repeats, which makes enabling again harmless.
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

}  // namespace xq::runtime
