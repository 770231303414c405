#pragma once

// The online lobby and its field dialogs on the shipped layouts over a
// signed-in client with a scripted network and a test clock.

#include <string>

#include "core/items/ItemType.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/online/ChooseFieldDialog.h"
#include "game/online/OnlineLobbyLinks.h"
#include "game/online/OnlineSelectBoard.h"
#include "game/support/EndOfGameFixture.h"

namespace xq::game::testing {

class OnlineLobbyFixture : public EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    OnlineSelectBoard::Register();
    ChooseFieldDialog::CurField = 0;
  }
  void TearDown() override {
    OnlineLobbyLinks::Reset();
    OnlineSelectBoard::FriendDeskId = 0;
    ChooseFieldDialog::CurField = 0;
    EndOfGameFixture::TearDown();
  }

  void SetCoins(int coins) {
    LoginBag(R"({"a":{"id":)" + std::to_string(core::kCoinItemId) + R"(,"amount":)" +
             std::to_string(coins) + "}}");
  }
  // The lobby shown and its first frame run.
  OnlineSelectBoard& OpenLobby() {
    OnlineSelectBoard::Show();
    driver.Step();
    return *OnlineSelectBoard::Ins();
  }
  // The component of that type in the top group of the stack, or null.
  template <class T>
  T* Top() const {
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* c = item.Instance ? item.Instance->GetComponent<T>() : nullptr) return c;
    return nullptr;
  }
  // A reply desk of the mode with the own seat.
  static std::string DeskJson(int id, int mode) {
    return R"({"id":)" + std::to_string(id) + R"(,"state":1,"mode":)" + std::to_string(mode) +
           R"(,"watcher":0,"myPlayer":{"id":100001,"name":"me","side":0,"ready":false},)"
           R"("moveList":[],"result":0,"winner":-1,"recordID":0})";
  }
};

}  // namespace xq::game::testing
