// Avatar frames: the time left on the server's clock, the expiry check of the
// worn frame and the picker's frame cells.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/TimeUtil.h"
#include "runtime/core/Log.h"
#include "shop/ShopScreensFixture.h"
#include "shop/events/AvatarFrameModel.h"
#include "shop/events/AvatarFraneItem.h"

namespace xq::shop {
namespace {

// Drives the avatar frame module and the picker's cells on a simulated clock. A test fills the bag
// with Own, sets the worn frame in me->Ring and calls OnQuery, which decides whether the expiry
// check runs; driver.Run then lets time pass. The two listeners record what is announced in
// changed and refreshed. Own has to come before OnQuery, and before Ring is set, since it performs
// a login and fetches me again.
class AvatarFrames : public test::ShopScreens {
 protected:
  void SetUp() override {
    // Set before Start, which builds the client's modules; otherwise the model fetched below would
    // not be there.
    moreModules = [](core::NeighbourFactories& n) {
      n.AvatarFrame = [] { return std::make_unique<AvatarFrameModel>(); };
    };
    Start();
    SetNow(kNow);
    model = AvatarFrameModel::Ins();
    ASSERT_NE(model, nullptr);
    me = client->Player->Me();
    core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Register(
        [this](auto&, auto&) { changed++; });
    core::EventManager::AvatarFrame_RefreshEvent.Register(
        [this](auto&, const core::EventArgs& a) { refreshed.push_back(std::any_cast<int>(a[0])); });
  }
  void TearDown() override {
    // The listeners capture this, and the events outlive the fixture, so they are taken off before
    // it is destroyed.
    core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.RemoveAll();
    core::EventManager::AvatarFrame_RefreshEvent.RemoveAll();
    ShopScreens::TearDown();
  }
  // The bag of a login: 401 for good and the frame `id` with `left` seconds from now.
  void Own(int id, int64_t left) {
    // validTime is an absolute time: with kNow as the clock, 5 seconds left are written as
    // 1800000005.
    LoginBag(R"({"a":{"id":401,"amount":1},"b":{"id":)" + std::to_string(id) +
             R"(,"amount":1,"validTime":)" + std::to_string(Now() + left) + "}}");
    me = client->Player->Me();
  }
  // Builds by hand the objects a cell's fields point to: the ring, three time labels and the mark.
  // An id without an entry in the dictionary is bound as null.
  AvatarFraneItem* Cell(int id) {
    auto* go = runtime::GameObject::Create("Cell" + std::to_string(id));
    auto* cell = go->AddComponent<AvatarFraneItem>();
    cell->ring = runtime::Ref<runtime::Image>(
        runtime::GameObject::Create("Ring", go)->AddComponent<runtime::Image>());
    for (int i = 0; i < 3; i++) {
      cell->timeTexts[i] = runtime::Ref<runtime::Text>(
          runtime::GameObject::Create("T" + std::to_string(i), go)->AddComponent<runtime::Text>());
    }
    cell->userObj = runtime::Ref<runtime::GameObject>(runtime::GameObject::Create("Mark", go));
    cell->Bind(model->AvatarFrameDataDic.count(id) ? model->AvatarFrameDataDic.at(id) : nullptr);
    return cell;
  }
  // Gives the index of the first visible label, or -1 for none. In these tests 0 is the countdown,
  // 1 a frame not owned and 2 a frame owned for good.
  static int Shown(AvatarFraneItem& c) {
    for (int i = 0; i < 3; i++)
      if (c.timeTexts[i]->gameObject().activeSelf()) return i;
    return -1;
  }

  static constexpr int64_t kNow = 1'800'000'000;
  AvatarFrameModel* model = nullptr;
  std::shared_ptr<core::MeInfo> me;
  int changed = 0;
  std::vector<int> refreshed;
};

// The frame has 5 seconds. After 3 it is still worn with 2 left; after 7 it has run out, so 401 is
// worn, the item is gone and the check has ended.
TEST_F(AvatarFrames, AWornFrameWithFiveSecondsLeftFallsBackOnce) {
  Own(402, 5);
  me->Ring = 402;
  model->OnQuery();
  EXPECT_EQ(model->GetState(402), AvatarFrameStateType::Time);
  EXPECT_EQ(model->GetState(401), AvatarFrameStateType::Permanent);
  EXPECT_EQ(model->GetState(403), AvatarFrameStateType::Node);
  EXPECT_EQ(model->GetTimeId(402), 5);
  // -1 stands for a frame without an end, which keeps it apart from one with no seconds left.
  EXPECT_EQ(model->GetTimeId(401), -1);
  EXPECT_TRUE(model->Checking());
  driver.Run(3);
  EXPECT_EQ(me->Ring, 402);
  EXPECT_EQ(model->GetTimeId(402), 2);
  driver.Run(4);
  EXPECT_EQ(me->Ring, 401);
  EXPECT_EQ(Amount(402), 0);
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(model->Checking());
  // More time passes to show that the fallback is not announced again.
  driver.Run(5);
  EXPECT_EQ(changed, 1) << "once";
}

TEST_F(AvatarFrames, TheTimeLeftFollowsTheServersClock) {
  // The login said the server is 100 s ahead of this device.
  core::NetworkModule network;
  network.ServerTime = kNow + 100;
  network.RefreshServerTime = kNow;
  // network is a local object, so the old pointer has to be put back before the test ends.
  core::NetworkModule* previous = client->Network;
  client->Network = &network;
  Own(402, 130);
  model->OnQuery();
  // The frame ends 130 seconds after the device's time, and the server is 100 ahead of that, so 30
  // remain.
  EXPECT_EQ(model->GetTimeId(402), 30);
  client->Network = previous;
}

TEST_F(AvatarFrames, ANotWornOrPermanentFrameRunsNoCheck) {
  struct Case {
    int worn;
    bool checking;
  };
  // 401 is permanent, 403 is not owned and 402 is timed, so only the last needs a check. It stands
  // last so that a check is running when the lines after the loop change the frame.
  for (const Case& c : std::vector<Case>{{401, false}, {403, false}, {402, true}}) {
    SCOPED_TRACE(c.worn);
    Own(402, 60);
    me->Ring = c.worn;
    model->OnQuery();
    EXPECT_EQ(model->Checking(), c.checking);
  }
  // Putting on another frame takes the check away.
  me->Ring = 401;
  model->OnQuery();
  EXPECT_FALSE(model->Checking());
}

TEST_F(AvatarFrames, AFrameWithoutARowIsAnsweredFromTheBagAndStillExpires) {
  // 404 is an item the server can put on, but no row of "Frame".
  Own(404, 3);
  me->Ring = 404;
  runtime::LogCapture log;
  model->OnQuery();
  EXPECT_EQ(model->GetState(404), AvatarFrameStateType::Time);
  // At least one and not exactly one, as the number of lookups that warn is not what is tested.
  EXPECT_GE(log.Count(runtime::LogLevel::Warning, "has no Frame row"), 1);
  EXPECT_TRUE(model->Checking());
  driver.Run(5);
  EXPECT_EQ(me->Ring, 401);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(model->GetState(404), AvatarFrameStateType::Node);
}

TEST_F(AvatarFrames, ACellCountsDownAndTurnsToNotOwnedWhenItRunsOut) {
  Own(402, 3);
  model->OnQuery();
  AvatarFraneItem* cell = Cell(402);
  EXPECT_EQ(Shown(*cell), 0);
  EXPECT_EQ(cell->timeTexts[0]->text(), framework::TimeUtil::MMFormatTime(3));
  EXPECT_EQ(framework::TimeUtil::MMFormatTime(3), "00:00:03");
  EXPECT_TRUE(cell->CountingDown());
  driver.Run(1);
  EXPECT_EQ(cell->timeTexts[0]->text(), "00:00:02");
  // Four seconds have now passed for a frame of three, so the cell moves from the countdown to the
  // not-owned label and announces the id.
  driver.Run(3);
  EXPECT_EQ(Shown(*cell), 1);
  EXPECT_FALSE(cell->CountingDown());
  EXPECT_EQ(refreshed, std::vector<int>{402});
  EXPECT_EQ(Amount(402), 0);
  // The same cell shown again runs one countdown only.
  Own(402, 60);
  model->OnQuery();
  // The cell had already run out; drawing it again starts the countdown anew from the new bag, and
  // 2 of the 60 seconds later it shows 58.
  cell->SetData();
  cell->SetData();
  EXPECT_TRUE(cell->CountingDown());
  driver.Run(2);
  EXPECT_EQ(cell->timeTexts[0]->text(), "00:00:58");
}

TEST_F(AvatarFrames, AClickMovesTheMarkInEveryCell) {
  Own(402, 60);
  model->OnQuery();
  // Has to be set before the cells are made, because Bind draws each mark from it.
  model->isSerecc = 401;
  std::vector<AvatarFraneItem*> cells = {Cell(401), Cell(402), Cell(403)};
  auto marks = [&] {
    std::vector<bool> out;
    for (auto* c : cells) out.push_back(c->userObj->activeSelf());
    return out;
  };
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Shown(*cells[0]), 2);
  EXPECT_EQ(Shown(*cells[2]), 1);
  // Only the third cell is clicked, yet the first one loses its mark: the cells follow the shared
  // choice and not just their own click.
  cells[2]->OnClick();
  EXPECT_EQ(model->isSerecc, 403);
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
  // Bound again (a list that scrolled): still one listener per cell.
  cells[1]->Bind(model->AvatarFrameDataDic.at(402));
  cells[1]->OnClick();
  EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace xq::shop
