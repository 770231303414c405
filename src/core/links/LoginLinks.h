#pragma once

#include <functional>
#include <string>

namespace xq::core {

// What the login folder's modules (the store channel's gift, the account
// service) ask of the player's modules, the screens and the app.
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

  // What the account service's rules and screens need of the screens and the
  // app; empty entries use the framework's tip and wait overlay, the notice
  // dialog, the start board and the app's quit.
  using Action = std::function<void()>;
  std::function<void(const std::string&)> Tip;
  Action ShowWait;
  Action HideWait;
  std::function<void(const std::string& title, const std::string& content, Action confirm)> Notice;
  Action BackToStart;
  Action Quit;
  // Opens an address in the host's web view, in the system browser, or as
  // a QR code (television mode).
  std::function<void(const std::string&)> OpenWebView;
  std::function<void(const std::string&)> OpenBrowser;
  std::function<void(const std::string&)> ShowQRCode;

  static LoginLinks& Ins() {
    static LoginLinks links;
    return links;
  }
  static void Reset() { Ins() = LoginLinks{}; }
};

}  // namespace xq::core
