#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::core {

struct LoginReply;

// What the network module asks of the modules and screens above it or not
// built yet. Each network module holds its own set (`NetworkModule::Links`):
// a restarted client makes a new module, and the entries of the old one go
// with it. Each entry is optional: an empty one is skipped (or answers as
// stated). The modules and screens that own an entry set it when the module
// is made.
struct NetworkLinks {
  using Action = std::function<void()>;

  // --- login module
  // Asks for login data; done gets null when there is none. Empty: done gets
  // the login data the host handed over at start-up (or null).
  std::function<void(bool autoVisitor, std::function<void(json::JObjectPtr)> done)> Login;

  // --- player, items, bag, old-version import (applied in this order)
  // RemoveAdv, Today, Local, ID and NewAccount of the player module.
  std::function<void(const LoginReply&)> SetPlayer;
  std::function<void(const json::JObjectPtr& endGame)> SetUnlockedEndGame;
  std::function<void(const json::JObjectPtr& bag)> BagInitInfo;
  std::function<void()> MeInitInfo;
  // Merges the items of the earlier local-only release ("User.MergeLocalItem");
  // done(true) when it succeeded. Empty: nothing to merge, succeeded.
  std::function<void(std::function<void(bool ok)> done)> MergeLocalItemInfo;
  // Me.ID, Name, Avatar, NScore, RScore, Ring.
  std::function<void(const LoginReply&)> SetMe;
  std::function<void()> SaveMyInfo;
  // The merge of the previous app version's account ("User.Merge").
  Action MergeAccount;
  // PlayerModule.IsFirstLog and IsDeskValid.
  std::function<void(bool isFirstLog, bool isDeskValid)> SetLoginFlags;
  // PlayerModule.Me.ID for "User.Reconnect". Empty: the id of the latest
  // login reply.
  std::function<int64_t()> MyId;

  // --- shared UI (empty: the framework's tip, dialogs, wait overlay, fade)
  std::function<void(const std::string&)> Tip;
  std::function<void(const std::string&)> Alert;
  std::function<void(const std::string&, Action confirm, Action cancel)> Confirm;
  std::function<void(bool autoClose)> ShowWait;
  Action HideWait;
  // A full-screen fade of the given length; atMidpoint runs half-way.
  std::function<void(double seconds, Action atMidpoint)> Fade;
  Action HideDisconnectDialog;

  // --- screens (registered by the screens' layers)
  std::function<bool()> WatchBoardOpen;
  // Unwinds (destroying) to the online select board's group, or to the main
  // board's group when that does not exist.
  Action BackToOnlineSelectOrMain;
  Action BackToMain;
  // To the stall main board's group, or to the main board's group.
  Action BackToStallMainOrMain;
  Action BackToStart;

  // --- resume
  enum class BoardMode { None, OnlinePvp, StallGame, Other };
  // The open game board's mode; None when no board is open.
  std::function<BoardMode()> GameBoard;
  // The open board's desk has ended and the player took the game-over
  // dialog's extra-score offer (the resume then leaves the screens alone).
  std::function<bool()> BoardEndedWithAdOffer;
  // The password of the current stall's desk, nothing when the stall has no
  // such desk. Empty: asks the stall model (no password).
  std::function<std::optional<std::string>(int32_t stallDeskId)> StallDeskPasswd;
  Action ShowStallMainBoard;
  // Stores the "Desk.Resume" result in the stall desk.
  std::function<void(int32_t stallDeskId, const json::JObjectPtr& desk)> StoreStallDesk;
  // Opens the game board for a stall game with the desk state.
  std::function<void(int32_t stallDeskId, const json::JObjectPtr& desk)> ShowStallGame;
  // Opens the game board for an online game with the desk state.
  std::function<void(const json::JObjectPtr& desk)> ShowOnlineGame;
  // Rebuilds the open board from the desk state.
  std::function<void(const json::JObjectPtr& desk)> RefreshOnline;
  std::function<void(int64_t deskId)> MarkInvitedRoom;
  // Television mode: the guide button checks whether to show the guide;
  // empty while the button does not exist.
  Action GuideCheck;
};

}  // namespace xq::core
