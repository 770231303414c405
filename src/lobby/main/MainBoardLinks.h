#pragma once

#include <functional>

namespace xq::lobby {

// The screens the main board and the battle menu open that are built
// elsewhere or not yet: each entry may be empty, and its comment says what
// then happens. The assembly fills them.
struct MainBoardLinks {
  using Action = std::function<void()>;

  // The location picker, offered in Chinese while no location is set.
  // Empty: nothing opens.
  Action ShowLocation;
  // Today's sign-in dialog, once a day (the sign-in model decides).
  // Empty: nothing opens.
  Action SignShowDialog;
  // The flash-sale dialog after the resume's query. Empty: logged.
  std::function<void(bool isFirstShow)> ShowFlashSales;
  // Boards of the table that are not built yet. Empty: logged.
  Action ShowRecordsWall;
  Action ShowFollow;
  Action ShowFriend;
  Action ShowOnlineGift;
  Action ShowFirstPay;
  Action ShowNewYearSign;

  static MainBoardLinks& Ins() {
    static MainBoardLinks links;
    return links;
  }
  static void Reset() { Ins() = MainBoardLinks{}; }
};

}  // namespace xq::lobby
