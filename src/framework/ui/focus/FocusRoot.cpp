/*
 * Exposes a root's priority and layer as named fields and attaches a root to a group's container,
 * reusing one already there so repeated calls add none.
 */
#include "framework/ui/focus/FocusRoot.h"

#include "framework/ui/UIStack.h"

namespace xq::framework {

void FocusRoot::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Int("PriorityLevel", PriorityLevel);
  v.Int("RootLayer", RootLayer);
}

FocusRoot* FocusRoot::AddToGroup(UIGroup& group) {
  runtime::GameObject* obj = group.gameObject.get();
  if (!obj) return nullptr;
  if (auto* existing = obj->GetComponent<FocusRoot>()) return existing;
  return obj->AddComponent<FocusRoot>();
}

}  // namespace xq::framework
