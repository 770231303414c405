/*
 * Presses keys through a UI driver and counts the "quit" calls that reach a scripted host, with
 * and without the back-press component in the scene. The fixture swaps the process-wide host in
 * and puts the former one back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/native/NativeBackPress.h"
#include "core/native/NativeModule.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/UiTestDriver.h"

using namespace xq::core;
using xq::runtime::GameObject;
using xq::runtime::KeyCode;

namespace {

class NativeBackPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeModule::ResetHost();
    previous_ = xq::runtime::InstallHost(host);
  }
  void TearDown() override {
    xq::runtime::InstallHost(previous_);
    NativeModule::ResetHost();
  }
  xq::runtime::UiTestDriver ui;
  std::shared_ptr<xq::runtime::ScriptedHost> host = std::make_shared<xq::runtime::ScriptedHost>();

 private:
  std::shared_ptr<xq::runtime::NativeHost> previous_;
};

}  // namespace

TEST_F(NativeBackPressTest, ReleasingEscapeAsksTheHostToQuitOnce) {
  GameObject::Create("Board")->AddComponent<NativeBackPress>();
  ui.Step();
  // Another key goes first to show that the component reacts to Escape and not to just any key.
  ui.Press(KeyCode::Return);
  ui.Steps(2);
  EXPECT_EQ(host->CallCount("quit"), 0);
  ui.Press(KeyCode::Escape);
  ui.Steps(2);
  EXPECT_EQ(host->CallCount("quit"), 1);
}

TEST_F(NativeBackPressTest, WithoutTheComponentEscapeDoesNothing) {
  GameObject::Create("Board");
  ui.Press(KeyCode::Escape);
  ui.Step();
  EXPECT_EQ(host->CallCount("quit"), 0);
}

TEST_F(NativeBackPressTest, LayoutsCanPlaceIt) {
  NativeBackPress::RegisterType();
  // Registering a second time must do no harm, since the type can still be created by name
  // afterwards.
  NativeBackPress::RegisterType();
  auto c = xq::runtime::ComponentRegistry::Create(NativeBackPress::kTypeName);
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->TypeName(), "NativeBackPress");
}
