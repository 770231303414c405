/*
 * Shows one of two nodes to match the toggle. Nothing here listens for changes, so callers set the
 * toggle first and then call Refresh.
 */
#include "lobby/settings/SettingToggle.h"

namespace xq::lobby {

void SettingToggle::Refresh() {
  if (!toggle) return;
  const bool on = toggle->isOn();
  if (onNode) onNode->SetActive(on);
  if (offNode) offNode->SetActive(!on);
}

void SettingToggle::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("onNode", runtime::SlotFor(onNode));
  v.Reference("offNode", runtime::SlotFor(offNode));
  v.Reference("toggle", runtime::SlotFor(toggle));
}

}  // namespace xq::lobby
