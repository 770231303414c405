#pragma once

#include <functional>
#include <string>

namespace xq::core {

class ItemData;

// What the player, item and card code needs from the screens and from the
// modules above the core. The screens' layers register the upward ones at
// start-up; tests stand in for all of them.
struct PlayerLinks {
  // A toast (default: the shared tip).
  std::function<void(const std::string& text)> Tip;
  // A confirmation dialog without cancel action (default: the shared dialog).
  std::function<void(const std::string& text, std::function<void()> onConfirm)> Confirm;
  // Opens the mall on its coin page; nothing happens until the mall registers.
  std::function<void()> OpenMallCoinPage;
  // The connect dialog: makes sure the client is logged in, then runs the
  // continuation. Until it registers the continuation runs at once (a
  // request made while logged out then fails by itself).
  std::function<void(std::function<void()> then)> ShowConnectDialog;
  // The skin module takes a skin or ring the server has put on.
  std::function<void(const ItemData& skin)> OnSkinUsed;

  // The one set of entries: the assembly sets them, tests stand in.
  static PlayerLinks& Ins();

  // The calls, each with its default.
  static void ShowTip(const std::string& text);
  static void ShowConfirm(const std::string& text, std::function<void()> onConfirm);
  static void OpenMall();
  static void Connect(std::function<void()> then);
  static void SkinUseSuccess(const ItemData& skin);

  // Back to the defaults.
  static void Reset();
};

}  // namespace xq::core
