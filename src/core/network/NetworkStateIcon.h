#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {
class WsClient;
}

namespace xq::core {

// A small indicator of the connection to the game server: once a second
// while it is enabled it works out a state from the connection and its last
// ping and shows the one icon of that state.
class NetworkStateIcon final : public runtime::ComponentOf<NetworkStateIcon> {
 public:
  static constexpr const char* kTypeName = "NetworkStateIcon";

  // The states: no connection (or no ping measured yet), then slow, fair
  // and good.
  enum State { Offline = 0, Slow = 1, Fair = 2, Good = 3 };
  // The state of a connection with its last ping in milliseconds (-1: not
  // measured): above 1000 slow, 501 to 1000 fair, 500 or less good.
  static int StateOf(bool connected, int64_t pingMillis);

  // What a check reads of the game server connection.
  struct Probe {
    bool connected = false;
    int64_t ping = -1;
  };
  // The connection's probe; set by the network module over its RPC client
  // (unset: not connected).
  static inline std::function<Probe()> Connection;
  static Probe ProbeOf(const framework::WsClient& socket);

  static void RegisterType();

  NetworkStateIcon() = default;
  NetworkStateIcon(const NetworkStateIcon& o);

  // The indicator images, one per state.
  std::vector<runtime::Ref<runtime::GameObject>> icons;
  // Layouts name the icons by their paths below this object.
  std::vector<std::string> iconPaths;

  int state() const { return state_; }
  // One check: works out the state and shows its icon.
  void Check();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int state_ = Offline;
  runtime::TimerId timer_ = 0;
};

}  // namespace xq::core
