// The reward popup and its item icons over the real layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/items/ItemInfo.h"
#include "runtime/core/Log.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/GetItemDialog.h"

namespace xq::shop {
namespace {

using core::ItemInfo;
using core::ItemInfoPtr;

// Opens the reward popup over the real layout and checks where the items go, when the confirm
// action runs, what a null list does and how an icon looks for each kind of item. The popup has to
// be registered before Show, which puts it on the stack, where Dialog() finds it. Tests with
// several cases close it again at the end of each one, so that the next Show starts from the same
// stack.
class RewardPopup : public test::ShopScreens {
 protected:
  void SetUp() override {
    Start();
    GetItemDialog::Register();
  }
  static ItemInfoPtr Item(int id, int amount = 1) {
    return std::make_shared<ItemInfo>(id, amount, 0, -1);
  }
  // The ids repeat after ten, while the amounts count up from 1, so the icon at index 2 is
  // expected to show "x3" and a wrong order would be seen.
  static ItemList Items(size_t n) {
    const int ids[] = {10, 11, 20, 21, 22, 23, 101, 201, 301, 401};
    ItemList out;
    for (size_t i = 0; i < n; i++) out.push_back(Item(ids[i % 10], static_cast<int>(i + 1)));
    return out;
  }
  GetItemDialog* Dialog() const { return Top<GetItemDialog>(1); }
};

TEST_F(RewardPopup, AFewItemsFillTheRowAndMoreGoToTheGridAMomentLater) {
  struct Case {
    size_t items;
    bool row;
  };
  // Three is the limit of the fixed row; from four items on the grid is used.
  for (const Case& c :
       std::vector<Case>{{1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {8, false}}) {
    SCOPED_TRACE(c.items);
    GetItemDialog::Show("Rewards", Items(c.items), nullptr);
    GetItemDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labTitle->text(), "Rewards");
    EXPECT_EQ(d->goSimpleItems->activeSelf(), c.row);
    EXPECT_EQ(d->goLoopList->activeSelf(), !c.row);
    if (c.row) {
      std::vector<CommonItemIcon*> icons = d->itemList();
      ASSERT_EQ(icons.size(), 3u);
      for (size_t i = 0; i < icons.size(); i++) {
        // The row has three icons whatever the number of items, so those without an item must be
        // hidden.
        EXPECT_EQ(icons[i]->gameObject().activeSelf(), i < c.items) << i;
        if (i < c.items) {
          EXPECT_EQ(icons[i]->labAmount->text(), "x" + std::to_string(i + 1));
        }
      }
    } else {
      EXPECT_EQ(d->scorller->DataCount(), 0);
      // The grid is filled 0.05 seconds after the show: at 0.04 it is still empty, and at 0.06 it
      // holds all the items.
      driver.Step(0.04);
      EXPECT_EQ(d->scorller->DataCount(), 0) << "the grid waits 0.05 s";
      driver.Step(0.02);
      EXPECT_EQ(d->scorller->DataCount(), static_cast<int>(c.items));
    }
    stack->Back(true);
    driver.Step(0.02);
  }
}

TEST_F(RewardPopup, ConfirmClosesThePopupFirstAndThenRunsTheAction) {
  for (bool withAction : {false, true}) {
    SCOPED_TRACE(withAction);
    const size_t before = Groups();
    int ran = 0;
    size_t groupsWhenRun = 0;
    GetItemDialog::Show("Rewards", Item(10, 5),
                        withAction ? ConfirmAction([&] {
                          ran++;
                          // Taken inside the action, as counting afterwards could not tell whether
                          // the popup closed before or after it ran.
                          groupsWhenRun = Groups();
                        })
                                   : ConfirmAction());
    ASSERT_EQ(Groups(), before + 1);
    GetItemDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    d->BtnConfirm->onClick.Invoke();
    // No step of the driver lies between the click and this check, so the closing must be
    // immediate.
    EXPECT_EQ(Groups(), before);
    EXPECT_EQ(ran, withAction ? 1 : 0);
    if (withAction) {
      EXPECT_EQ(groupsWhenRun, before) << "closed before the action";
    }
    driver.Step(0.02);
  }
  // A later show never runs an earlier show's action.
  int first = 0;
  GetItemDialog::Show("A", Item(10), [&] { first++; });
  // Fills the popup that is already open a second time, now without an action. The first action
  // has to be forgotten, not kept because the new one is null.
  Dialog()->OnUIShowArgs("B", std::make_shared<ItemList>(Items(1)), nullptr);
  Dialog()->BtnConfirm->onClick.Invoke();
  EXPECT_EQ(first, 0);
}

TEST_F(RewardPopup, ANullListIsLoggedAndChangesNothing) {
  GetItemDialog::Show("Rewards", Items(2), nullptr);
  runtime::LogCapture log;
  Dialog()->OnUIShowArgs("Other", nullptr, nullptr);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "************* Reward List is null ! ************"),
            1);
  // The null list is turned down before anything is written, so even the title stays that of the
  // earlier show.
  EXPECT_EQ(Dialog()->labTitle->text(), "Rewards");
  EXPECT_EQ(Dialog()->listReward->size(), 2u);
}

TEST_F(RewardPopup, IconFacesByKindAndLanguage) {
  struct Case {
    int id;
    framework::LanguageEnum lang;
    bool skin, board, plate;
    std::string sprite;
  };
  using framework::LanguageEnum;
  // 10 is a plain item and the rest are skins. 201 is the one drawn as a board, and the name plate
  // appears under the two Chinese settings but not under English.
  const std::vector<Case> cases = {
      {10, LanguageEnum::zh, false, false, false, "circle"},
      {401, LanguageEnum::en, true, false, false, "i_ring401"},
      {301, LanguageEnum::zh, true, false, true, "i_piece301"},
      {301, LanguageEnum::en, true, false, false, "i_piece301"},
      {101, LanguageEnum::zht, true, false, true, "i_background101"},
      {201, LanguageEnum::zh, true, true, true, ""},
      {201, LanguageEnum::en, true, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + framework::LanguageName(c.lang));
    // Set before Show, because the icon picks its face while it is being filled.
    framework::Localization::SetLanguage(c.lang);
    GetItemDialog::Show("Rewards", Item(c.id, 3), nullptr);
    CommonItemIcon* icon = Dialog()->itemList()[0];
    EXPECT_EQ(icon->IsSkin(), c.skin);
    EXPECT_EQ(icon->goSkin->activeSelf(), c.skin);
    EXPECT_EQ(icon->goItem->activeSelf(), !c.skin);
    if (!c.skin) {
      EXPECT_EQ(icon->sprIcon->spriteName(), c.sprite);
      EXPECT_EQ(icon->labAmount->text(), "x3");
      // Only the rings have a frame among the shipped items.
      EXPECT_FALSE(icon->sprFrame->gameObject().activeSelf());
    } else {
      // A skin uses one of two pictures, rawSkin for a board and sprSkin for the others, and the
      // one not used has to be off.
      EXPECT_EQ(icon->rawSkin->gameObject().activeSelf(), c.board);
      EXPECT_EQ(icon->sprSkin->gameObject().activeSelf(), !c.board);
      if (!c.board) {
        EXPECT_EQ(icon->sprSkin->spriteName(), c.sprite);
      }
      if (c.board) {
        EXPECT_EQ(icon->rawSkin->spriteName(), "f_board_201");
      }
      // The plate is the label's parent object, so its visibility is read there and not on the
      // label.
      EXPECT_EQ(icon->labTitle->transform().parent()->gameObject().activeSelf(), c.plate);
      if (c.plate) {
        EXPECT_EQ(icon->labTitle->text(), "◆ " + ItemName(*icon->Info->Data) + " ◆");
      }
    }
    stack->Back(true);
    driver.Step(0.02);
  }
}

TEST_F(RewardPopup, TheFixedIconDrawsFrameIconAndAmount) {
  auto* go = runtime::GameObject::Create("Icon");
  auto* icon = go->AddComponent<ItemIconInfo>();
  auto* frame = runtime::GameObject::Create("Frame", go)->AddComponent<runtime::Image>();
  auto* pic = runtime::GameObject::Create("Pic", go)->AddComponent<runtime::Image>();
  auto* amount = runtime::GameObject::Create("Amount", go)->AddComponent<runtime::Text>();
  icon->sprFrame = runtime::Ref<runtime::Image>(frame);
  icon->sprIcon = runtime::Ref<runtime::Image>(pic);
  icon->labAmount = runtime::Ref<runtime::Text>(amount);
  // 402 has a frame and 11 has none. The same icon takes both in turn, so the second call has to
  // switch off the frame that the first one showed.
  icon->SetData(Item(402, 2));
  EXPECT_TRUE(frame->gameObject().activeSelf());
  EXPECT_FALSE(frame->spriteName().empty());
  EXPECT_EQ(amount->text(), "x2");
  icon->SetData(Item(11, 7));
  EXPECT_FALSE(frame->gameObject().activeSelf());
  EXPECT_EQ(pic->spriteName(), "round");
  EXPECT_EQ(amount->text(), "x7");
}

}  // namespace
}  // namespace xq::shop
