// The avatar and frame dialog over its shipped layout with a client behind
// it: the avatar grid and its confirmation, and the frames' states, purchase
// and wearing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/client/EventManager.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/AvatarManager.h"
#include "game/board/widgets/BoardWidgets.h"
#include "lobby/profile/ChangeAvatarDialog.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"
#include "shop/events/AvatarFrameModel.h"

namespace xq::lobby {
namespace {

using core::test::Outcome;
using framework::LocalizedUtil;

class ChangeAvatar : public core::test::ShopFixture {
 protected:
  // Scene, tweens and templates are static state that outlives a fixture, so they are emptied here
  // as well as in TearDown. A test therefore starts clean whatever ran before it.
  ChangeAvatar() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  // The order matters. The language is set and the old dictionary dropped before the texts load,
  // and the layout root, component types and dialog are registered before a test opens anything.
  // The clock is set before the bag arrives, because the timed frame's remaining seconds are
  // measured against it.
  void SetUp() override {
    Start();
    framework::Localization::SetLanguage(framework::LanguageEnum::en);
    framework::LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(framework::LString::Load_ClientScriptText());
    ASSERT_TRUE(framework::LString::Load_UIPrefabText());
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    framework::RegisterUiComponents();
    game::RegisterBoardWidgets();
    ChangeAvatarDialog::Register();
    auto* root = runtime::GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    stack = root->AddComponent<framework::testing::TestMod>();
    // One stack serves as both menu and tip stack, so dialogs and tips land in the same place.
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);

    framework::JsonLiteDB db;
    ASSERT_TRUE(core::Client::LoadDataTables(db));
    frames.Init(db, nullptr);
    standIn = client->AvatarFrame;
    // The client now points at a member of this fixture. The previous module is kept in standIn,
    // because TearDown has to put it back before this object is destroyed.
    client->AvatarFrame = &frames;
    SetNow(1'800'000'000);
    // 401 for good, 402 for two minutes and five seconds; 403 not owned.
    LoginBag(R"({"a":{"id":401,"amount":1},"b":{"id":402,"amount":1,"validTime":1800000125}})");
    // Avatar 4 and frame 401 are what the player wears at the start. The tests compare against
    // these two values, for the marked cell, the refused change and the greyed button.
    me = client->Player->Me();
    me->Avatar = json::JToken::Create(4);
    me->Ring = 401;
  }
  // The client gets its former module back first, so that it no longer refers to frames while the
  // rest is taken down. The language and the dictionary are reset last, since they are static too
  // and would otherwise carry over into other tests.
  void TearDown() override {
    client->AvatarFrame = standIn;
    game::AvatarManager::Reset();
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    ShopFixture::TearDown();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  // Returns the dialog found after one step, or null if none is open, which is why the tests
  // assert on the result before using it.
  ChangeAvatarDialog* Open() {
    ChangeAvatarDialog::Show();
    driver.Step();
    return ChangeAvatarDialog::Open();
  }
  // Collects the avatar cells in child order. Children without an Avatar component and inactive
  // ones are passed over, so an index here counts visible cells: cells[8] is avatar 9.
  std::vector<Avatar*> Cells(ChangeAvatarDialog& d) {
    std::vector<Avatar*> cells;
    for (int i = 0; i < d.content->childCount(); i++) {
      runtime::GameObject& o = d.content->GetChild(i)->gameObject();
      if (auto* a = o.GetComponent<Avatar>(); a && o.activeSelf()) cells.push_back(a);
    }
    return cells;
  }
  // Returns the ids whose check mark is active. A vector rather than a single id lets a test
  // notice two marks at once, as well as none.
  std::vector<int> Marked(ChangeAvatarDialog& d) {
    std::vector<int> marked;
    for (Avatar* a : Cells(d))
      if (a->iCheck->activeSelf()) marked.push_back(a->avatarId);
    return marked;
  }
  // Does what a tap on a frame cell would: it stores the id in the model and then raises the click
  // event with the same id. Both are set so that the model and the event's listeners agree on the
  // chosen frame, and the step lets the panel catch up.
  void ShowFrame(ChangeAvatarDialog& d, int id) {
    frames.isSerecc = id;
    core::EventManager::AvatarFrame_OnClickEvent.Trigger({id});
    driver.Step();
    (void)d;
  }
  // Gives one flag per entry of the dialog's texts, in their order, so a whole state can be
  // compared as one vector such as {true, true, false, false}.
  std::vector<bool> StateTexts(ChangeAvatarDialog& d) {
    std::vector<bool> shown;
    for (auto& t : d.texts) shown.push_back(t->gameObject().activeSelf());
    return shown;
  }

  framework::testing::TestMod* stack = nullptr;
  shop::AvatarFrameModel frames;
  core::BaseModule* standIn = nullptr;
  std::shared_ptr<core::MeInfo> me;
};

TEST_F(ChangeAvatar, TheGridShowsTheFifteenAvatarsWithTheOwnMarked) {
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  std::vector<Avatar*> cells = Cells(*d);
  ASSERT_EQ(cells.size(), 15u);
  for (size_t i = 0; i < cells.size(); i++) {
    EXPECT_EQ(cells[i]->avatarId, static_cast<int>(i) + 1);
    EXPECT_EQ(cells[i]->image->sprite().name, std::to_string(i + 1));
  }
  EXPECT_EQ(Marked(*d), std::vector<int>{4});
  d->OnAvatarClick(cells[8]);
  EXPECT_EQ(Marked(*d), std::vector<int>{9});
}

// Avatar 0 matches none of the ids 1 to 15, so no cell is marked and confirming has nothing to
// send. Index 11 in the grid is avatar 12, which is the number the request then carries.
TEST_F(ChangeAvatar, APlaceholderAvatarMarksNoCellUntilOneIsTappedAndConfirmSendsIt) {
  me->Avatar = json::JToken::Create(0);
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Marked(*d).empty());
  d->OnConfirmClick();
  EXPECT_TRUE(net.Of(ChangeAvatarDialog::kChangeAction).empty()) << "nothing chosen, nothing sent";

  d->OnAvatarClick(Cells(*d)[11]);
  EXPECT_EQ(Marked(*d), std::vector<int>{12});
  int announced = 0;
  core::PlayerModule::EventMineInfoChanged.Register([&](auto&, auto&) { announced++; });
  d->OnConfirmClick();
  auto sent = net.Of(ChangeAvatarDialog::kChangeAction);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param->ToString(), R"({"avatar":12})");
  EXPECT_TRUE(sent[0].block);
  EXPECT_EQ(me->Avatar->AsInt(), 12);
  EXPECT_EQ(announced, 1);
  driver.Step();
  EXPECT_EQ(ChangeAvatarDialog::Open(), nullptr) << "the dialog closes";
}

// The own avatar changes on a successful reply and not on the tap: after a refusal it is still 4,
// although avatar 1 was chosen.
TEST_F(ChangeAvatar, ARefusedChangeKeepsTheAvatarAndTheDialog) {
  net.Script(ChangeAvatarDialog::kChangeAction, Outcome::Refusal);
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->OnAvatarClick(Cells(*d)[0]);
  d->OnConfirmClick();
  driver.Step();
  EXPECT_EQ(me->Avatar->AsInt(), 4);
  EXPECT_EQ(ChangeAvatarDialog::Open(), d);
}

TEST_F(ChangeAvatar, EachFrameShowsItsStateTexts) {
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->OnTabClick(true, "1");
  driver.Step();
  EXPECT_FALSE(d->templates->activeSelf());
  EXPECT_TRUE(d->framePanel->activeSelf());
  EXPECT_EQ(d->FrameCellCount(), 3);
  struct Case {
    int id;
    std::vector<bool> texts;
    bool wear, buy;
    std::string time;
  } cases[] = {
      {401,
       {true, true, false, false},
       true,
       false,
       LocalizedUtil::t("UI_CHANGEAVATARDIALOG_GETFRAMEDATASTATE_1")},
      {402, {true, true, false, false}, true, false, framework::TimeUtil::MMFormatTime(125)},
      {403,
       {true, false, true, false},
       false,
       true,
       LocalizedUtil::t("UI_CHANGEAVATARDIALOG_GETFRAMEDATASTATE")},
  };
  // The same open dialog is led through all three frames, so texts or buttons left over from the
  // frame before would show up here. Frame 402 ends at 1800000125 against a clock of 1800000000,
  // hence 125 seconds.
  for (const Case& c : cases) {
    ShowFrame(*d, c.id);
    EXPECT_EQ(StateTexts(*d), c.texts) << c.id;
    EXPECT_EQ(d->userBtn->gameObject().activeSelf(), c.wear) << c.id;
    EXPECT_EQ(d->buyBtn->gameObject().activeSelf(), c.buy) << c.id;
    EXPECT_EQ(d->userTime->text(), c.time) << c.id;
  }
  // A frame neither owned nor for sale.
  bag->InitInfo(json::JToken::Parse(R"({"a":{"id":401,"amount":1}})"));
  // The bag has just been replaced by one holding frame 401 alone. The model has to query again
  // before frame 402 is shown, so that it is judged by the new contents.
  frames.OnQuery();
  ShowFrame(*d, 402);
  EXPECT_EQ(StateTexts(*d), (std::vector<bool>{true, false, false, true}));
}

TEST_F(ChangeAvatar, WearingTheWornFrameSendsNothingAndAnotherGreysTheButtonOnceAnswered) {
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->OnTabClick(true, "1");
  ShowFrame(*d, 401);
  EXPECT_TRUE(d->userBtn->targetGraphic()->IsGrey()) << "the worn frame";
  d->UserAvatarFrame();
  EXPECT_TRUE(net.Of("Item.UseRing").empty());

  int changed = 0;
  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Register([&](auto&, auto&) { changed++; });
  // The reply is held back so that the state between request and answer can be seen: the button
  // must keep its colour until Release delivers the reply.
  net.Hold("Item.UseRing");
  ShowFrame(*d, 402);
  EXPECT_FALSE(d->userBtn->targetGraphic()->IsGrey());
  d->UserAvatarFrame();
  ASSERT_EQ(net.Of("Item.UseRing").size(), 1u);
  EXPECT_EQ(net.Of("Item.UseRing")[0].param->ToString(), R"({"id":402})");
  EXPECT_FALSE(d->userBtn->targetGraphic()->IsGrey()) << "not before the reply";
  net.Release();
  driver.Step();
  EXPECT_EQ(me->Ring, 402);
  EXPECT_EQ(changed, 1);
  // The frame is shown once more so that the button is worked out again from the new Ring value.
  ShowFrame(*d, 402);
  EXPECT_TRUE(d->userBtn->targetGraphic()->IsGrey());
}

TEST_F(ChangeAvatar, ATimedFrameCountsDownInRealSecondsAndAsksForARefreshWhenItRunsOut) {
  ChangeAvatarDialog* d = Open();
  ASSERT_NE(d, nullptr);
  d->OnTabClick(true, "1");
  ShowFrame(*d, 402);
  std::vector<int> refreshed;
  core::EventManager::AvatarFrame_RefreshEvent.Register(
      [&](auto&, const core::EventArgs& a) { refreshed.push_back(std::any_cast<int>(a[0])); });
  // Five whole seconds take 125 down to 120. The extra tenth makes sure the fifth tick has passed.
  driver.Run(5.1);
  EXPECT_EQ(d->userTime->text(), framework::TimeUtil::MMFormatTime(120));
  SetNow(1'800'000'200);  // the frame has expired on the clock as well
  // 120 seconds are left, so 121 carry the countdown past its end. Comparing the whole list with
  // {402} also proves that the refresh was raised a single time.
  driver.Run(121);
  EXPECT_EQ(refreshed, std::vector<int>{402}) << "once";
  EXPECT_EQ(StateTexts(*d), (std::vector<bool>{true, false, false, true}))
      << "shown again from the bag it is no longer owned";
}

}  // namespace
}  // namespace xq::lobby
