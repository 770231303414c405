// Named messages sent to every component under an object.

#include <gtest/gtest.h>

#include "runtime/scene/Broadcast.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {
namespace {

struct Lamp : ComponentOf<Lamp> {
  static constexpr const char* kTypeName = "Lamp";
  int lit = 0;
  void Light() { lit++; }
};
// A second type answering the same message through a differently named method, so delivery depends
// on the registration and not on the method's name.
struct Bell : ComponentOf<Bell> {
  static constexpr const char* kTypeName = "Bell";
  int rung = 0;
  void Ring() { rung++; }
};

// The handler table is static and outlives a test, so it is cleared on both sides: before, to drop
// what others registered, and after, to leave nothing behind.
class BroadcastTest : public ::testing::Test {
 protected:
  BroadcastTest() {
    Scene::Reset();
    Broadcast::Clear();
    Broadcast::On<Lamp>("Wake", &Lamp::Light);
    Broadcast::On<Bell>("Wake", &Bell::Ring);
  }
  ~BroadcastTest() override {
    Broadcast::Clear();
    Scene::Reset();
  }
};

TEST_F(BroadcastTest, EveryAnsweringComponentBelowTheRootHearsItOnceInactiveOnesWhenAsked) {
  GameObject* root = GameObject::Create("Root");
  Lamp* top = root->AddComponent<Lamp>();
  GameObject* off = GameObject::Create("Off", root);
  off->SetActive(false);
  Lamp* hidden = GameObject::Create("Lamp", off)->AddComponent<Lamp>();
  Bell* bell = GameObject::Create("Bell", root)->AddComponent<Bell>();
  GameObject* outside = GameObject::Create("Outside");
  Lamp* other = outside->AddComponent<Lamp>();

  // Root's own lamp and the bell answer, which makes 2; the lamp under the inactive object joins
  // on the next call and makes 3.
  EXPECT_EQ(Broadcast::Send(*root, "Wake", false), 2);
  EXPECT_EQ(top->lit, 1);
  EXPECT_EQ(hidden->lit, 0) << "under an inactive object";
  EXPECT_EQ(bell->rung, 1);
  EXPECT_EQ(Broadcast::Send(*root, "Wake", true), 3);
  EXPECT_EQ(hidden->lit, 1);
  EXPECT_EQ(other->lit, 0) << "not under the root";
  EXPECT_EQ(Broadcast::Send(*root, "Sleep"), 0) << "a message nobody answers";
  // One for each "Wake" sent; "Sleep" added nothing.
  EXPECT_EQ(top->lit, 2);
}

}  // namespace
}  // namespace xq::runtime
