/*
 * A toggle switching on leads through OnToggleOn to HandleData, which turns the sibling tabs off
 * before it shows this tab's contents. Tabs find each other through their parent's children, so no
 * list of tabs is kept.
 */
#include "framework/ui/TabBtn.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Ref;

void TabBtn::Awake() {
  if (_toggle && !listener_)
    listener_ = _toggle->onValueChanged.AddListener([this](bool on) { OnToggleOn(on); }, Token());
}

void TabBtn::SetActive(bool active) {
  if (active && _toggle) _toggle->SetIsOn(true);
}

void TabBtn::OnToggleOn(bool active) {
  // A toggle switching off does nothing here; a tab goes off when a sibling calls
  // HandleData(false) on it.
  if (active && !isActived) HandleData(true);
}

void TabBtn::HandleData(bool active) {
  if (activeNode) activeNode->SetActive(active);
  if (disactiveNode) disactiveNode->SetActive(!active);
  // Set before any listener runs, so a repeated toggle event raised from one is ignored by
  // OnToggleOn.
  isActived = active;
  if (!active) {
    for (auto& c : contents)
      if (c) c->SetActive(false);
    onActiveChange.Invoke(false, customArg);
    return;
  }
  GameObject* self = _toggle ? &_toggle->gameObject() : &gameObject();
  if (auto* parent = self->transform().parent()) {
    // Collected first, because the listeners run by HandleData(false) may change the parent's
    // children. Each reference is tested again in case a listener destroyed that tab.
    std::vector<Ref<TabBtn>> others;
    for (int i = 0; i < parent->childCount(); i++) {
      GameObject& sibling = parent->GetChild(i)->gameObject();
      if (&sibling == self || !sibling.activeSelf()) continue;
      if (auto* tab = sibling.GetComponent<TabBtn>(); tab && tab != this) others.emplace_back(tab);
    }
    for (auto& t : others)
      if (t) t->HandleData(false);
  }
  // Shown after the siblings hid theirs, so an object listed by two tabs ends up visible.
  for (auto& c : contents)
    if (c) c->SetActive(true);
  onActiveChange.Invoke(true, customArg);
}

void TabBtn::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("_toggle", runtime::SlotFor(_toggle));
  v.Reference("activeNode", runtime::SlotFor(activeNode));
  v.Reference("disactiveNode", runtime::SlotFor(disactiveNode));
  v.String("customArg", customArg);
  v.Bool("isActived", isActived);
}

void TabBtn::RemapRefs(const runtime::CloneMap& m) {
  ComponentOf::RemapRefs(m);
  for (auto& c : contents) m.Remap(c);
}

}  // namespace xq::framework
