#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/UIMod.h"
#include "runtime/core/TestDriver.h"
#include "runtime/scene/Scene.h"

namespace xq::framework::testing {

// A stack class of its own so that tests never touch the app's stacks.
class TestMod final : public runtime::ComponentOf<TestMod, UIMod<TestMod>> {
 public:
  static constexpr const char* kTypeName = "TestMod";
};

// A fresh frame loop on a test clock, a fresh scene, an empty template
// registry and one stack registered as both app stacks.
class UiFixture : public ::testing::Test {
 public:
  explicit UiFixture(double frame = 0.1) : driver(frame) {
    runtime::Scene::Reset();
    UITemplates::Clear();
    auto* root = runtime::GameObject::Create("UIRoot");
    stack = root->AddComponent<TestMod>();
    AppStacks::SetMenu(stack);
    AppStacks::SetTip(stack);
  }
  ~UiFixture() override {
    runtime::Scene::Reset();
    UITemplates::Clear();
  }

  runtime::TestDriver driver;
  TestMod* stack = nullptr;
};

}  // namespace xq::framework::testing
