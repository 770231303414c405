/*
 * Prepares the app's start and lays out its menu scene. Register sets up the component types, the
 * asset root and the start links, and leaves a builder with the scene system. The module list it
 * offers swaps in a native bridge whose init answer fills the login data that HasLoginData later
 * tests.
 */
#include "core/MenuScene.h"

#include <utility>

#include "core/Client.h"
#include "core/CoreModules.h"
#include "core/ModMenu.h"
#include "core/ModTip.h"
#include "core/NativeModule.h"
#include "core/StartComponents.h"
#include "core/StartLinks.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UiComponents.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"

namespace xq::core {

// The outer pointer is set from the start; the inner one stays null until an init answer brings
// login data.
std::shared_ptr<json::JObjectPtr> MenuScene::hostLoginData_ = std::make_shared<json::JObjectPtr>();

json::JObjectPtr MenuScene::HostLoginData() { return *hostLoginData_; }

ModuleFactories MenuScene::Modules(const NeighbourFactories& neighbours) {
  ModuleFactories list = CoreModules(neighbours);
  for (NamedModuleFactory& f : list) {
    if (f.field != "Native") continue;
    // The handlers are attached before the module is handed over, so they are in place before its
    // Init can run.
    f.make = []() -> std::unique_ptr<BaseModule> {
      auto native = std::make_unique<NativeModule>();
      native->OnInitAnswer = [](json::JObjectPtr config, json::JObjectPtr loginData) {
        *hostLoginData_ = std::move(loginData);
        // The client is looked up when the answer arrives, not when the module is made. The login
        // data above is kept even if there is no client.
        if (Client* c = Client::Ins(); c && c->Config) c->Config->UpdateNativeConfig(config);
      };
      native->OnConfigUpdate = [](json::JObjectPtr config) {
        if (Client* c = Client::Ins(); c && c->Config) c->Config->UpdateThirdConfig(config);
      };
      return native;
    };
  }
  return list;
}

void MenuScene::Register(const NeighbourFactories& neighbours) {
  framework::RegisterUiComponents();
  framework::RegisterLocalisationComponents();
  RegisterStartComponents();
  runtime::LayoutLoader::SetRootDirectory(runtime::ResManager::Ins().paths().assetsDir);
  StartLinks& links = StartLinks::Ins();
  // Captures a copy of the neighbours, because the reference may be gone when the list is built
  // later.
  links.Factories = [neighbours] { return Modules(neighbours); };
  // A test installed earlier is kept.
  if (!links.HasLoginData) links.HasLoginData = [] { return HostLoginData() != nullptr; };
  runtime::Scene::Ins().RegisterScene(kSceneName, [] {
    runtime::Scene& s = runtime::Scene::Ins();
    // The shape is read at each build, so a reload picks up the current screen; a square counts as
    // portrait.
    Build(s.ScreenWidth() > s.ScreenHeight());
  });
}

namespace {

runtime::GameObject* CanvasRoot(const char* name, bool landscape, int order) {
  runtime::GameObject* root = runtime::GameObject::Create(name);
  root->AddComponent<runtime::Canvas>()->SetSortingOrder(order);
  auto* scaler = root->AddComponent<runtime::CanvasScaler>();
  // Landscape is laid out against a 1080 height and portrait against a 720 width; the match value
  // of 1 or 0 selects that same side for scaling.
  scaler->referenceResolution =
      landscape ? runtime::Vector2{1920, 1080} : runtime::Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  return root;
}

// Anchors on the parent's corners with no extra size make the object as large as its parent.
void Fill(runtime::GameObject& o) {
  o.transform().SetAnchorMin({0, 0});
  o.transform().SetAnchorMax({1, 1});
  o.transform().SetSizeDelta({0, 0});
}

}  // namespace

ModMenu* MenuScene::Build(bool landscape) {
  runtime::GameObject* ui = CanvasRoot("UIRoot", landscape, 0);
  // The loading view: shown until the client is ready, then destroyed.
  runtime::GameObject* loading = runtime::GameObject::Create("Loading", ui);
  Fill(*loading);
  loading->AddComponent<runtime::Image>()->SetColor({46 / 255.f, 107 / 255.f, 79 / 255.f, 1});
  runtime::GameObject* label = runtime::GameObject::Create("Label", loading);
  label->transform().SetSizeDelta({600, 140});
  auto* text = label->AddComponent<runtime::Text>();
  text->SetText("象棋");
  text->SetFontSize(110);
  text->alignment = runtime::TextAnchor::MiddleCenter;
  text->SetColor({244 / 255.f, 230 / 255.f, 200 / 255.f, 1});
  text->SetRaycastTarget(false);
  auto* menu = ui->AddComponent<ModMenu>();
  menu->loading = runtime::Ref<runtime::GameObject>(loading);
  // Order 100 against the UI root's 0 keeps tips above the screens.
  CanvasRoot("TipRoot", landscape, 100)->AddComponent<ModTip>();
  return menu;
}

}  // namespace xq::core
