/*
 * Turns a probe of the game connection into one of four state numbers and shows the icon at that
 * index. Layout paths are resolved to icon objects on waking; enabling then checks at once and
 * starts a one-second timer, which disabling cancels.
 */
#include "core/network/NetworkStateIcon.h"

#include <utility>

#include "framework/rpc/WsClient.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

// Being disconnected outranks the ping, so a closed connection whose last ping was 80 is still
// Offline.
int NetworkStateIcon::StateOf(bool connected, int64_t pingMillis) {
  if (!connected || pingMillis < 0) return Offline;
  if (pingMillis > 1000) return Slow;
  if (pingMillis > 500) return Fair;
  return Good;
}

NetworkStateIcon::Probe NetworkStateIcon::ProbeOf(const framework::WsClient& socket) {
  return {socket.IsConnected(), socket.Ping};
}

void NetworkStateIcon::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<NetworkStateIcon>();
}

NetworkStateIcon::NetworkStateIcon(const NetworkStateIcon& o)
    : ComponentOf<NetworkStateIcon>(o), icons(o.icons) {}

void NetworkStateIcon::Fields(runtime::FieldVisitor& v) {
  ComponentOf<NetworkStateIcon>::Fields(v);
  v.Strings("icons", iconPaths);
}

void NetworkStateIcon::RemapRefs(const runtime::CloneMap& m) {
  ComponentOf::RemapRefs(m);
  for (auto& icon : icons) m.Remap(icon);
}

// Icons already carried over by the copy constructor are kept. A path that finds nothing still
// adds a null entry, because an icon's index must equal its state number.
void NetworkStateIcon::Awake() {
  if (!icons.empty()) return;
  for (const std::string& path : iconPaths) {
    runtime::RectTransform* t = transform().Find(path);
    icons.emplace_back(t ? &t->gameObject() : nullptr);
  }
}

void NetworkStateIcon::OnEnable() {
  Check();
  timer_ = runtime::FrameLoop::Ins().Every(
      1.0, [this] { Check(); }, Token());
}

void NetworkStateIcon::OnDisable() {
  // The id is zeroed as it is handed over, so a second disable cancels nothing.
  if (timer_) runtime::FrameLoop::Ins().Cancel(std::exchange(timer_, 0));
}

void NetworkStateIcon::Check() {
  // Without a Connection function the default probe (not connected, ping -1) gives Offline.
  const Probe probe = Connection ? Connection() : Probe{};
  state_ = StateOf(probe.connected, probe.ping);
  for (size_t i = 0; i < icons.size(); i++) {
    if (runtime::GameObject* icon = icons[i].get()) icon->SetActive(static_cast<int>(i) == state_);
  }
}

}  // namespace xq::core
