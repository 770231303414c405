#pragma once

#include <functional>

#include "framework/rpc/RPCResp.h"

namespace xq::lobby {

// What the lobby's friend screens ask of the screens around them.
struct FriendsLinks {
  // The reply of "Desk.JoinDesk" after a battle invitation is accepted (the
  // play screens register it). Empty: nothing more happens.
  std::function<void(const framework::RPCResp&)> OnJoinDesk;

  static FriendsLinks& Ins() {
    static FriendsLinks links;
    return links;
  }
  static void Reset() { Ins() = FriendsLinks{}; }
};

}  // namespace xq::lobby
