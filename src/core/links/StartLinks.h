#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/links/ModuleFactories.h"

namespace xq::framework {
class UIGroup;
}

namespace xq::core {

class ClientEvent;

// What the start-up screens (UI root, start board, connect and disconnect
// dialogs) ask of the modules and screens that live elsewhere: the layers
// above the core register their screens here, and the app hands in its module
// list and the modules' answers. An empty hook answers false, empty or zero,
// and an empty action does nothing.
struct StartLinks {
  using Action = std::function<void()>;

  // --- the client's module list (empty: the core's own list, no neighbours)
  std::function<ModuleFactories()> Factories;

  // --- network module
  std::function<bool()> IsLogin;
  std::function<void(bool autoVisitor)> LoginGame;
  // Runs the continuation once after the next successful login.
  std::function<void(Action)> OnConnectedCallBack;
  const ClientEvent* EvtConnect = nullptr;
  const ClientEvent* EvtDisconnect = nullptr;
  const ClientEvent* EvtLoginFail = nullptr;

  // --- login module: login data handed over by the host
  std::function<bool()> HasLoginData;

  // --- player module
  std::function<bool()> LoginOut;
  std::function<bool()> NewAccount;
  // A new account has chosen its name: it is no longer new.
  Action NewAccountNamed;
  std::function<std::string()> PlayerName;
  std::function<int64_t()> PlayerCoins;

  // --- ads
  Action HideBanner;

  // --- previous app version's data
  Action Upgrade;
  std::function<bool()> NeedMergeAccount;

  // --- the lobby's screens
  Action ShowMainBoard;
  std::function<void(const std::string& originNick)> ShowChangeNick;
  // Offers the previous version's nickname as the name of a new account: it
  // goes into the new account's nickname dialog, shown or still to come.
  // Empty: the nickname is not offered.
  std::function<void(const std::string& originNick)> OfferChangeNick;
  Action ShowAgeReminder;
  std::function<bool()> InMainBoard;
  // The main board's group while it is on the stack (null otherwise).
  std::function<framework::UIGroup*()> MainBoardGroup;

  // --- the app: quits the process (the quit question was confirmed)
  Action QuitApp;

  static StartLinks& Ins() {
    static StartLinks links;
    return links;
  }

  // Calls a hook, or answers the default when it is empty.
  template <class R, class... A>
  static R Ask(const std::function<R(A...)>& hook, R def, A... a) {
    return hook ? hook(a...) : def;
  }
  static void Run(const Action& a) {
    if (a) a();
  }
};

}  // namespace xq::core
