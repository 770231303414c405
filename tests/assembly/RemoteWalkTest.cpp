#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../core/support/RecordingNetwork.h"
#include "assembly/ClientAssembly.h"
#include "core/StartUpFixture.h"
#include "core/start/StartBoard.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/GameBoard.h"
#include "lobby/friends/BattleDialog.h"
#include "lobby/main/LobbyScreens.h"
#include "lobby/main/MainBoard.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/settings/AgeReminderDialog.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/InputField.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby {
namespace {

using framework::FocusItem;
using framework::FocusManager;
using runtime::GameObject;
using runtime::KeyCode;

// The app's menu scene on a television, its lobby screens driven by the
// remote's keys alone: arrows, Enter and Escape (and typed text for a field).
class RemoteWalk : public core::testing::StartUpFixture {
 protected:
  RemoteWalk() {
    framework::ResetSecurityKeys();
    // The screens alone: the fixture stands in for the modules and the links.
    assembly::ClientParts parts;
    parts.book = false;
    parts.menuScene = false;
    parts.neighbourModules = false;
    parts.audio = false;
    parts.followSceneLoads = false;
    assembly::Assemble(parts);
    core::StartLinks::Ins().PlayerCoins = [] { return int64_t{4200}; };
    hasLoginData = true;
    net.isLogin = true;
  }
  ~RemoteWalk() override {
    FocusManager::TVMode = false;
    if (FocusManager* f = FocusManager::Existing()) f->SetEnable(false);
    framework::ResetSecurityKeys();
    assembly::Disassemble();
  }

  // Starts the app on a television screen and shows the main board afresh
  // with the remote on, so that each screen from there on gets its focus root.
  void StartOnTv() {
    ui.backend().SetScreenSize(1920, 1080);
    menu = core::MenuScene::Build(true);
    ui.Steps(2);
    ASSERT_NE(TopScreen<MainBoard>(), nullptr);
    FocusManager::TVMode = true;
    FocusManager::Ins().SetEnable(true);
    menu->BackTo(core::StartBoard::Group.get(), true);
    ui.Step();
    MainBoard::Show();
    ui.Steps(3);
    ASSERT_EQ(Top(), "MainBoard");
  }

  void Key(KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectKey(k, true);
    ui.Step();
    events.InjectKey(k, false);
    ui.Steps(2);
  }
  static FocusItem* Focused() { return FocusManager::Ins().Current(); }
  static FocusItem* ItemOf(const runtime::Component* c) {
    return c ? c->GetComponent<FocusItem>() : nullptr;
  }

  // Walks the focus to the item with the arrow keys alone, along the larger
  // distance first; an item seen twice switches the order.
  bool FocusOn(FocusItem* item) {
    if (!item) {
      ADD_FAILURE() << "no focus item";
      return false;
    }
    std::map<FocusItem*, int> seen;
    for (int presses = 0; presses < 30; presses++) {
      FocusItem* now = Focused();
      if (now == item) return true;
      if (!now) {
        ADD_FAILURE() << "nothing has the focus";
        return false;
      }
      runtime::Vector2 to = item->GetFocusPos(true), from = now->GetFocusPos(true);
      float dx = to.x - from.x, dy = to.y - from.y;
      bool horizontal = std::abs(dx) > std::abs(dy);
      if (++seen[now] % 2 == 0) horizontal = !horizontal;
      if (std::abs(horizontal ? dx : dy) < 1) horizontal = !horizontal;
      float d = horizontal ? dx : dy;
      Key(horizontal ? (d > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                     : (d > 0 ? KeyCode::UpArrow : KeyCode::DownArrow));
    }
    ADD_FAILURE() << "the focus stays on "
                  << (Focused() ? Focused()->transform().Path() : "nothing") << "; wanted "
                  << item->transform().Path();
    return false;
  }
  // Reaches the item and presses Enter on it.
  bool Press(FocusItem* item) {
    if (!FocusOn(item)) return false;
    Key(KeyCode::Return);
    return true;
  }
};

TEST_F(RemoteWalk, MainBoardEntriesAreReachedPressedAndLeftByKeys) {
  StartOnTv();
  MainBoard* board = TopScreen<MainBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Focused(), ItemOf(board->btnLocal.get())) << "the first focus is the local game";

  // The nickname entry opens the dialog; Escape closes it.
  ASSERT_TRUE(Press(ItemOf(board->btnNick.get())));
  EXPECT_EQ(Top(), "ChangeNickDialog");
  Key(KeyCode::Escape);
  EXPECT_EQ(Top(), "MainBoard");

  // The mall; Escape is its back button.
  ASSERT_TRUE(Press(ItemOf(board->btnMall.get())));
  EXPECT_EQ(Top(), "MallBoard");
  Key(KeyCode::Escape);
  EXPECT_EQ(Top(), "MainBoard");

  // The local game menu opens (its own walk is the game screens' test).
  ASSERT_TRUE(Press(ItemOf(board->btnLocal.get())));
  EXPECT_EQ(Top(), "LocalSelectBoard");
}

TEST_F(RemoteWalk, NicknameDialogByKeysAndTypedText) {
  StartOnTv();
  ChangeNickDialog::Show("棋手");
  ui.Steps(2);
  ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Focused(), ItemOf(d->btnConfirm.get()));
  // The field: reached, opened with Enter, typed into.
  ASSERT_TRUE(Press(ItemOf(d->editBox.get())));
  d->editBox->SetText("");
  ui.Type("新名字");
  EXPECT_EQ(d->editBox->text(), "新名字");
  // The close button is reached too, then confirm closes the dialog.
  ASSERT_TRUE(FocusOn(ItemOf(d->btnClose.get())));
  ASSERT_TRUE(Press(ItemOf(d->btnConfirm.get())));
  EXPECT_EQ(Top(), "MainBoard");
  // The close button by Enter.
  ChangeNickDialog::Show("棋手");
  ui.Steps(2);
  ASSERT_TRUE(Press(ItemOf(TopScreen<ChangeNickDialog>()->btnClose.get())));
  EXPECT_EQ(Top(), "MainBoard");
}

TEST_F(RemoteWalk, ANewAccountCannotLeaveTheNicknameDialogByEscape) {
  StartOnTv();
  newAccount = true;
  ChangeNickDialog::Show("");
  ui.Steps(2);
  ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
  ASSERT_NE(d, nullptr);
  Key(KeyCode::Escape);
  EXPECT_EQ(Top(), "ChangeNickDialog") << "a new account must choose a name";
  ASSERT_TRUE(Press(ItemOf(d->editBox.get())));
  ui.Type("江边客");
  core::StartLinks::Ins().NewAccountNamed = [this] { newAccount = false; };
  ASSERT_TRUE(Press(ItemOf(d->btnConfirm.get())));
  EXPECT_EQ(Top(), "MainBoard");
  EXPECT_FALSE(newAccount);
}

TEST_F(RemoteWalk, AgeReminderClosesByEnterOrEscape) {
  StartOnTv();
  for (KeyCode k : {KeyCode::Return, KeyCode::Escape}) {
    SCOPED_TRACE(static_cast<int>(k));
    AgeReminderDialog::Show();
    ui.Steps(2);
    AgeReminderDialog* d = TopScreen<AgeReminderDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Focused(), ItemOf(d->btnClose.get()));
    Key(k);
    EXPECT_EQ(Top(), "MainBoard");
  }
}

TEST_F(RemoteWalk, MallRowsAndBackButtonByKeys) {
  StartOnTv();
  shop::MallBoard::Show(shop::MallBoard::kCoinTab, 0);
  ui.Steps(2);
  ASSERT_EQ(Top(), "MallBoard");
  auto* mall = TopScreen<shop::MallBoard>();
  ASSERT_NE(mall, nullptr);
  // Every row's buy button, counted by a listener of the shown copy.
  std::vector<runtime::Button*> buys;
  for (int i = 0; i < mall->List->transform().childCount(); i++) {
    GameObject& row = mall->List->transform().GetChild(i)->gameObject();
    if (!row.activeSelf() || row.destroyed() || &row == mall->Cell.get()) continue;
    if (auto* t = row.transform().Find("BtnBuy"))
      buys.push_back(t->gameObject().GetComponent<runtime::Button>());
  }
  ASSERT_FALSE(buys.empty());
  EXPECT_EQ(Focused(), ItemOf(buys[0])) << "the first row takes the first focus";
  std::vector<int> pressed(buys.size(), 0);
  for (size_t i = 0; i < buys.size(); i++)
    buys[i]->onClick.AddListener([&pressed, i] { pressed[i]++; });
  for (size_t i = 0; i < buys.size(); i++) {
    SCOPED_TRACE(i);
    if (Top() != "MallBoard") break;
    ASSERT_TRUE(Press(ItemOf(buys[i])));
    EXPECT_EQ(pressed[i], 1);
    // A buy may open its own dialog or page; the remote leaves it again.
    for (int k = 0; k < 3 && Top() != "MallBoard"; k++) Key(KeyCode::Escape);
  }
  // The top panel's back button, reached and pressed.
  ASSERT_EQ(Top(), "MallBoard");
  GameObject* panel =
      menu->TopGroup()->items.size() > 1 ? menu->TopGroup()->items[1].Instance.get() : nullptr;
  ASSERT_NE(panel, nullptr);
  runtime::RectTransform* back = panel->transform().Find("BtnBack");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(Press(back->gameObject().GetComponent<FocusItem>()));
  EXPECT_EQ(Top(), "MainBoard");
}

TEST_F(RemoteWalk, BattleDialogEveryWayOutAnswersTheInviterOnce) {
  RecordingNetwork calls;
  StartOnTv();
  auto invite = [] {
    return json::JObject::Parse(R"({"friend":true,"user":{"id":9,"name":"Wang"},"desk":31})");
  };
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // empty: the dialog's group is removed by the stack
    const char* action;
  };
  const std::vector<Case> cases = {
      {"Enter accepts", {KeyCode::Return}, "Desk.JoinDesk"},
      {"Left then Enter refuses", {KeyCode::LeftArrow, KeyCode::Return}, "Friend.RefuseBattle"},
      {"Left, Right, Enter accepts",
       {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Return},
       "Desk.JoinDesk"},
      {"Escape refuses", {KeyCode::Escape}, "Friend.RefuseBattle"},
      {"closed by the stack refuses", {}, "Friend.RefuseBattle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.calls.clear();
    BattleDialog::Show(invite());
    ui.Steps(2);
    BattleDialog* d = TopScreen<BattleDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Focused(), ItemOf(d->BtnAccept.get()));
    if (c.keys.empty()) {
      menu->Back(true);
      ui.Steps(2);
    }
    for (KeyCode k : c.keys) Key(k);
    EXPECT_EQ(Top(), "MainBoard");
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].action, c.action);
  }
  // Over the mall, whose back button answers Escape: the key stops at the
  // dialog.
  shop::MallBoard::Show(shop::MallBoard::kCoinTab, 0);
  ui.Steps(2);
  calls.calls.clear();
  BattleDialog::Show(invite());
  ui.Steps(2);
  ASSERT_NE(TopScreen<BattleDialog>(), nullptr);
  Key(KeyCode::Escape);
  EXPECT_EQ(Top(), "MallBoard");
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].action, "Friend.RefuseBattle");
}

}  // namespace
}  // namespace xq::lobby
