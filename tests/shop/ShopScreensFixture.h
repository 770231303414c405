#pragma once

// The client of ShopFixture with the real layouts on a test stack, for the
// activity screens: the reward popup, the activity board, the banners and
// the notice dialog.

#include <gtest/gtest.h>

#include <string>

#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "core/native/NativeModule.h"
#include "framework/localisation/Localization.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

namespace xq::shop::test {

class ShopScreens : public core::test::ShopFixture {
 protected:
  ShopScreens() {
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    framework::RegisterUiComponents();
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    auto* root = runtime::GameObject::Create("UIRoot");
    stack = root->AddComponent<framework::testing::TestMod>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
    oldLang_ = framework::Localization::Language();
  }
  ~ShopScreens() override {
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    framework::Localization::SetLanguage(oldLang_);
  }

  // The component of the top group's screen at position `item`, or null.
  template <class T>
  T* Top(size_t item = 1) const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g || g->items.size() <= item || !g->items[item].Instance) return nullptr;
    return g->items[item].Instance->GetComponent<T>();
  }
  // Groups on every page of the stack.
  size_t Groups() const {
    size_t n = 0;
    for (const auto& page : stack->Pages()) n += page->groups.size();
    return n;
  }
  std::string L(const std::string& key) const { return client->System->GetLocalization(key); }

  framework::testing::TestMod* stack = nullptr;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
  framework::LanguageEnum oldLang_ = framework::LanguageEnum::unkonwn;
};

}  // namespace xq::shop::test
