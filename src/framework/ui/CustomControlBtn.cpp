/*
 * Switches objects on or off by a configuration key. Each button registers itself in a shared list
 * in Start, and ConfigChanged refreshes that list through the installed reader.
 */
#include "framework/ui/CustomControlBtn.h"

#include <algorithm>
#include <vector>

namespace xq::framework {

using runtime::Ref;

namespace {
CustomControlBtn::Reader& TheReader() {
  static CustomControlBtn::Reader r;
  return r;
}
std::vector<Ref<CustomControlBtn>>& Live() {
  static std::vector<Ref<CustomControlBtn>> v;
  return v;
}
}  // namespace

// Does not refresh anything itself; started buttons keep their state until ConfigChanged.
void CustomControlBtn::SetReader(Reader reader) { TheReader() = std::move(reader); }

void CustomControlBtn::ConfigChanged() {
  auto live = Live();  // a refresh may destroy buttons
  for (auto& b : live)
    if (b) b->Refresh();
  std::erase_if(Live(), [](const Ref<CustomControlBtn>& r) { return !r; });
}

void CustomControlBtn::Refresh() {
  // Stays on when no reader is installed or the reader has no value for the key.
  bool on = true;
  if (auto& r = TheReader())
    if (auto v = r(key)) on = *v;
  gameObject().SetActive(on);
}

void CustomControlBtn::Start() {
  Live().emplace_back(this);
  Refresh();
}

void CustomControlBtn::OnDestroy() {
  // Only destruction removes an entry, so a button switched off can be switched on again.
  std::erase_if(Live(), [this](const Ref<CustomControlBtn>& r) { return !r || r.get() == this; });
}

void CustomControlBtn::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.String("key", key);
}

}  // namespace xq::framework
