#pragma once

#include <functional>

namespace xq::core {

// What the login folder's modules ask of the modules that own the player.
struct LoginLinks {
  using OnDone = std::function<void(bool)>;
  // Asks the server for `amount` coins ("User.GetAdCoinReward" {amount}),
  // books them in the bag and, with showTip, shows the amount; then calls
  // back with whether the server granted them.
  using CoinRewardRequest = std::function<void(int amount, bool showTip, OnDone onDone)>;

  // The store channel's daily gift goes through the player module's coin
  // reward (a call that reaches the live client's player). Empty: a claim
  // fails, logged.
  CoinRewardRequest RequestCoinReward;

  static LoginLinks& Ins() {
    static LoginLinks links;
    return links;
  }
  static void Reset() { Ins() = LoginLinks{}; }
};

}  // namespace xq::core
