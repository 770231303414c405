#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../core/support/RecordingNetwork.h"
#include "assembly/ClientAssembly.h"
#include "board/CChess.h"
#include "core/StartUpFixture.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemType.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/start/StartBoard.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusFinger.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"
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
  // The player holds one rename card and the server stores the name sent
  // (the rename's own cases are the lobby screens' test).
  void ServeRenameOf(const std::string& name) {
    core::Client* c = core::Client::Ins();
    ASSERT_TRUE(c && c->Player && c->Bag);
    if (!c->Player->Me()) c->Player->SetMe(std::make_shared<core::MeInfo>());
    core::ItemInfoPtr card = c->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard);
    ASSERT_TRUE(card && card->Data);
    card->SetPlainAmount(1);
    rpc.results["Item.UseChangeName"] =
        json::JObject::Parse(R"({"name":")" + name + R"(","amount":0})");
  }
  RecordingNetwork rpc;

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
  // Clicks the confirm button of the shared dialog on top.
  void ConfirmTop() {
    framework::UIGroup* top = menu ? menu->TopGroup() : nullptr;
    framework::CommonDialog* d = nullptr;
    if (top)
      for (const auto& item : top->items)
        if (item.Instance && !d) d = item.Instance->GetComponent<framework::CommonDialog>();
    ASSERT_NE(d, nullptr) << "no confirm dialog on top";
    d->BtnConfirm->onClick.Invoke();
  }
  // Reaches the item and presses Enter on it.
  bool Press(FocusItem* item) {
    if (!FocusOn(item)) return false;
    Key(KeyCode::Return);
    return true;
  }
};

// The back key leads one step back from every screen and dialog: Escape on
// a phone, the remote's back key through the cancel items on a television;
// on the main board it asks before quitting and quits nothing by itself, and
// a game board asks before leaving its game.
TEST_F(RemoteWalk, BackKeyLeadsOneStepBackFromEveryScreen) {
  int confirmed = 0, cancelled = 0;
  struct Case {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> tops;  // the top screen once open, then after each back
    // The step that confirms the dialog on top instead of pressing back.
    size_t confirmAt = 0;
  };
  const Case cases[] = {
      {"opponent choice",
       [] { game::LocalSelectBoard::Show(); },
       {"LocalSelectBoard", "MainBoard"}},
      {"a game against the engine",
       [] {
         game::LocalSelectBoard::Show();
         game::LocalSelectBoard::Ins()->EnterLocal("0");
       },
       {"GameBoard", "CommonDialog", "GameBoard", "CommonDialog", "LocalSelectBoard", "MainBoard"},
       4},
      {"a game of two players",
       [] {
         game::LocalSelectBoard::Show();
         game::LocalSelectBoard::Ins()->EnterBattle();
       },
       {"GameBoard", "CommonDialog", "LocalSelectBoard", "MainBoard"},
       2},
      {"the mall",
       [] { shop::MallBoard::Show(shop::MallBoard::kCoinTab, 0); },
       {"MallBoard", "MainBoard"}},
      {"the nickname dialog",
       [] { ChangeNickDialog::Show("棋手"); },
       {"ChangeNickDialog", "MainBoard"}},
      {"the age reminder", [] { AgeReminderDialog::Show(); }, {"AgeReminderDialog", "MainBoard"}},
      {"a confirm dialog",
       [&] {
         framework::CommonDialog::Confirm(
             "?", [&] { confirmed++; }, [&] { cancelled++; });
       },
       {"CommonDialog", "MainBoard"}},
      {"the main board asks to quit", [] {}, {"MainBoard", "CommonDialog", "MainBoard"}},
  };
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "television" : "phone");
    if (tv) {
      StartOnTv();
    } else {
      Start();
      ASSERT_EQ(Top(), "MainBoard");
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      confirmed = cancelled = 0;
      c.open();
      ui.Steps(3);
      ASSERT_EQ(Top(), c.tops[0]);
      for (size_t i = 1; i < c.tops.size(); i++) {
        if (i == c.confirmAt)
          ConfirmTop();
        else
          Key(KeyCode::Escape);
        ui.Step();
        EXPECT_EQ(Top(), c.tops[i]) << "after back " << i;
      }
      EXPECT_EQ(confirmed, 0);
      EXPECT_EQ(std::count(trace.begin(), trace.end(), "quit app"), 0);
      // What was left is gone whole: no screen of it is still drawn.
      if (menu && menu->TopGroup()) {
        int shown = 0;
        for (const auto& page : menu->Pages())
          for (const auto& group : page->groups)
            for (const auto& item : group->items)
              if (item.Instance && item.Instance->activeInHierarchy()) shown++;
        EXPECT_EQ(shown, static_cast<int>(menu->TopGroup()->items.size()));
      }
    }
    EXPECT_EQ(cancelled, 0) << "the last case opens no confirm dialog of its own";
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
    FocusManager::TVMode = false;
  }
}

// Every counter shows the player's amounts when it is shown and follows each
// change, on the main board, the opponent choice screen and the mall alike.
TEST_F(RemoteWalk, CountersShowThePlayersAmountsAndFollowEachChange) {
  Start();
  ASSERT_EQ(Top(), "MainBoard");
  core::Client* client = core::Client::Ins();
  ASSERT_TRUE(client && client->Player);
  auto me = std::make_shared<core::MeInfo>();
  me->Coin = std::make_shared<core::ItemInfo>(nullptr, 5000, 0, -1);
  me->Bamboo = std::make_shared<core::ItemInfo>(nullptr, 12, 0, -1);
  client->Player->SetMe(me);
  core::StartLinks::Ins().PlayerCoins = [me]() -> int64_t { return me->Coin->Amount(); };
  ui.Step();
  auto counter = [this](const char* path) -> std::string {
    for (const auto& item : menu->TopGroup()->items) {
      if (!item.Instance) continue;
      if (auto* t = item.Instance->transform().Find(path))
        if (auto* text = t->gameObject().GetComponent<runtime::Text>()) return text->text();
    }
    return "no " + std::string(path);
  };
  struct Case {
    const char* name;
    std::function<void()> open;  // null: the main board itself
    const char* coins;           // the coin counter's path in the screen
    const char* bamboo;          // the bamboo counter's path, or null
  } cases[] = {
      {"main board", nullptr, "Portrait/Top/Coins/Value", nullptr},
      {"opponent choice", [] { game::LocalSelectBoard::Show(); }, "Coin/Value", "Bamboo/Value"},
      {"mall", [] { shop::MallBoard::Show(shop::MallBoard::kCoinTab, 0); }, "Coin/Value",
       "Bamboo/Value"},
  };
  int coins = 5000, bamboo = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.open) c.open();
    ui.Steps(2);
    EXPECT_EQ(counter(c.coins), std::to_string(coins)) << "shown";
    if (c.bamboo) {
      EXPECT_EQ(counter(c.bamboo), std::to_string(bamboo));
    }
    // A purchase, a reward, a plain store by a reply: each is followed.
    coins -= 300;
    me->Coin->SetAmount(coins);
    ui.Step();
    EXPECT_EQ(counter(c.coins), std::to_string(coins)) << "after a spend";
    coins += 1200;
    me->Coin->SetPlainAmount(coins);
    bamboo += 3;
    me->Bamboo->SetPlainAmount(bamboo);
    ui.Step();
    EXPECT_EQ(counter(c.coins), std::to_string(coins)) << "after a grant";
    if (c.bamboo) {
      EXPECT_EQ(counter(c.bamboo), std::to_string(bamboo));
    }
    if (c.open) {
      Key(KeyCode::Escape);
      ASSERT_EQ(Top(), "MainBoard");
      EXPECT_EQ(counter("Portrait/Top/Coins/Value"), std::to_string(coins))
          << "back on the main board";
    }
  }
}

// The focus highlight in the screen root shows where the remote is: on the
// focused control's rectangle, gliding to the next one after an arrow key,
// and shown again by the board after a move.
TEST_F(RemoteWalk, TheHighlightSitsOnTheFocusedControlAndFollowsIt) {
  StartOnTv();
  framework::FocusFinger* finger = framework::FocusFinger::Ins();
  ASSERT_NE(finger, nullptr);
  auto rectOf = [](const runtime::RectTransform& t) {
    runtime::Vector3 c[4];
    t.GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
  };
  // The highlight stands around the item: centres agree, and it is a little
  // larger on every side.
  auto expectOn = [&](FocusItem* item, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(finger->gameObject().activeInHierarchy());
    EXPECT_EQ(finger->item(), item);
    auto f = rectOf(finger->transform()), i = rectOf(item->transform());
    EXPECT_NEAR((f[0] + f[2]) / 2, (i[0] + i[2]) / 2, 1.0);
    EXPECT_NEAR((f[1] + f[3]) / 2, (i[1] + i[3]) / 2, 1.0);
    EXPECT_LT(f[0], i[0]);
    EXPECT_LT(f[1], i[1]);
    EXPECT_GT(f[2], i[2]);
    EXPECT_GT(f[3], i[3]);
  };
  ui.Steps(10);
  expectOn(Focused(), "first focus");
  // An arrow key: the highlight glides (it is between the two items at first).
  MainBoard* board = TopScreen<MainBoard>();
  FocusItem* from = Focused();
  FocusItem* to = ItemOf(board->btnMall.get());
  ASSERT_NE(from, to);
  runtime::Vector2 start = finger->transform().position().xy();
  ASSERT_TRUE(FocusOn(to));
  runtime::Vector2 mid = finger->transform().position().xy();
  EXPECT_NE(mid.x + mid.y, start.x + start.y) << "the highlight moved";
  ui.Steps(30);
  expectOn(to, "after the arrow keys");
  // Every usable control of the main board has a focus item.
  for (runtime::Button* b : {board->btnNick.get(), board->btnLocal.get(), board->btnMall.get(),
                             board->btnOnline.get()}) {
    ASSERT_NE(b, nullptr);
    EXPECT_NE(ItemOf(b), nullptr) << b->gameObject().name();
  }
  // On the board: a move hides nothing for long; the board shows the
  // highlight again on whatever holds the focus.
  game::LocalSelectBoard::Show();
  ui.Steps(3);
  game::LocalSelectBoard::Ins()->EnterBattle();
  ui.Steps(5);
  board::CChess* chess = board::CChess::Ins();
  ASSERT_NE(chess, nullptr);
  finger->gameObject().SetActive(false);
  chess->ResetFingerState();
  ui.Steps(30);
  expectOn(Focused(), "after the board reset it");
}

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
  ServeRenameOf("新名字");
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
  ServeRenameOf("江边客");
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
    // A row's button: the buy button, or the free button of a pack paid by video.
    for (const char* name : {"BtnBuy", "BtnFree"}) {
      auto* t = row.transform().Find(name);
      if (t && t->gameObject().activeSelf())
        buys.push_back(t->gameObject().GetComponent<runtime::Button>());
    }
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
  // The back bar's button, reached and pressed.
  ASSERT_EQ(Top(), "MallBoard");
  runtime::RectTransform* back = nullptr;
  for (const auto& item : menu->TopGroup()->items)
    if (!back && item.Instance) back = item.Instance->transform().Find("BtnBack");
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
    // The main board it returns to asks for its new-message dots besides.
    std::erase_if(calls.calls, [](const auto& call) { return call.action == "Friend.RedPoint"; });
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
