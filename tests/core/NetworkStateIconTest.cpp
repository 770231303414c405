/*
 * Checks a connection indicator: how a connected flag and a ping become a state from 0 to 3, when
 * an enabled indicator looks again, and which icon child it then shows. Readings come through the
 * static Connection callback, which the fixture tests point at their own probe; they change the
 * probe, then let time run or call Check. With four icons the state is the index of the one that
 * shows, so state 2 reads "0010".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/network/NetworkStateIcon.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/UiTestDriver.h"

using namespace xq::core;
using xq::runtime::GameObject;

namespace {

class NetworkStateIconTest : public ::testing::Test {
 protected:
  // The stored callbacks capture the fixture, and Connection is static and outlives it, so it is
  // cleared here. A later test may also rely on starting with no connection source.
  void TearDown() override { NetworkStateIcon::Connection = nullptr; }
  // An indicator object with `n` icon children, disabled until the test enables it.
  NetworkStateIcon* Make(int n) {
    GameObject* o = GameObject::Create("Net");
    // The object is inactive before the component is added, so the first check waits until the
    // icons and the probe are in place.
    o->SetActive(false);
    auto* icon = o->AddComponent<NetworkStateIcon>();
    for (int i = 0; i < n; i++)
      icon->icons.emplace_back(GameObject::Create("Icon" + std::to_string(i), o));
    return icon;
  }
  // Which icons show, as a string of 0 and 1.
  static std::string Shown(const NetworkStateIcon& icon) {
    std::string s;
    for (const auto& i : icon.icons) s += i->activeSelf() ? '1' : '0';
    return s;
  }

  xq::runtime::UiTestDriver ui;
  NetworkStateIcon::Probe probe;
};

}  // namespace

TEST(NetworkState, PingBoundaries) {
  struct Row {
    bool connected;
    int64_t ping;
    int state;
  };
  // Rows sit on both sides of each limit: 500 gives 3 and 501 gives 2, 1000 gives 2 and 1001 gives
  // 1. A negative ping gives 0 even when connected.
  for (const Row& r : std::vector<Row>{{false, 100, 0},
                                       {false, -1, 0},
                                       {true, -1, 0},
                                       {true, -500, 0},
                                       {true, 0, 3},
                                       {true, 500, 3},
                                       {true, 501, 2},
                                       {true, 1000, 2},
                                       {true, 1001, 1},
                                       {true, 60000, 1}}) {
    EXPECT_EQ(NetworkStateIcon::StateOf(r.connected, r.ping), r.state)
        << r.connected << " " << r.ping;
  }
}

TEST_F(NetworkStateIconTest, ChecksAtOnceThenEverySecondWhileEnabled) {
  NetworkStateIcon::Connection = [this] { return probe; };
  probe = {true, 800};
  NetworkStateIcon* icon = Make(4);
  icon->gameObject().SetActive(true);
  EXPECT_EQ(icon->state(), 2) << "at once";
  EXPECT_EQ(Shown(*icon), "0010");

  probe = {true, 120};
  // Half a second is short of the interval, so the old state stays; the next 0.6 brings the total
  // to 1.1 seconds and the new ping is seen.
  ui.Run(0.5);
  EXPECT_EQ(icon->state(), 2);
  ui.Run(0.6);
  EXPECT_EQ(icon->state(), 3);
  EXPECT_EQ(Shown(*icon), "0001");

  icon->SetEnabled(false);
  probe = {false, -1};
  ui.Run(3);
  EXPECT_EQ(icon->state(), 3) << "no checks while disabled";
  icon->SetEnabled(true);
  EXPECT_EQ(icon->state(), 0);
  EXPECT_EQ(Shown(*icon), "1000");
}

TEST_F(NetworkStateIconTest, ThreeIconsShowNoneInTheGoodStateAndNoConnectionReadsOffline) {
  NetworkStateIcon* icon = Make(3);
  icon->gameObject().SetActive(true);
  EXPECT_EQ(icon->state(), 0) << "nothing connected";
  EXPECT_EQ(Shown(*icon), "100");
  NetworkStateIcon::Connection = [this] { return probe; };
  probe = {true, 30};
  icon->Check();
  // A ping of 30 gives state 3, and three icons have no index 3, so none is active.
  EXPECT_EQ(Shown(*icon), "000");
}

TEST_F(NetworkStateIconTest, LayoutsNameTheIconsByPath) {
  NetworkStateIcon::RegisterType();
  auto r = xq::runtime::LayoutLoader::FromText(
      R"({"name":"Net","components":[{"type":"NetworkStateIcon","icons":["Off","Slow","Fair","Good"]}],
          "children":[{"name":"Off"},{"name":"Slow"},{"name":"Fair"},{"name":"Good"}]})",
      "test");
  ASSERT_TRUE(r.ok()) << r.error;
  auto* icon = r.root->GetComponent<NetworkStateIcon>();
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->icons.size(), 4u);
  EXPECT_EQ(Shown(*icon), "1000");
}
