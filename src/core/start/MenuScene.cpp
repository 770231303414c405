#include "core/start/MenuScene.h"

#include <functional>
#include <memory>
#include <utility>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/StartLinks.h"
#include "core/network/DisconnectDialog.h"
#include "core/network/NetworkModule.h"
#include "core/player/PlayerCounter.h"
#include "core/player/PlayerModule.h"
#include "core/start/ModMenu.h"
#include "core/start/ModTip.h"
#include "core/start/StartBoard.h"
#include "core/start/StartComponents.h"
#include "core/start/UpgradeOldVersion.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedLayouts.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/fit/ScreenFit.h"
#include "framework/ui/focus/FocusFinger.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"

namespace xq::core {

void MenuScene::WireNetwork(NetworkModule& net) {
  NetworkLinks& h = net.Links;
  h.HideDisconnectDialog = [] { DisconnectDialog::HideByConnected(); };
  h.BackToStart = [] {
    ModMenu* menu = ModMenu::Ins();
    if (menu && StartBoard::Group) menu->BackTo(StartBoard::Group.get(), true);
  };
  h.BackToMain = [] {
    ModMenu* menu = ModMenu::Ins();
    framework::UIGroup* main =
        StartLinks::Ins().MainBoardGroup ? StartLinks::Ins().MainBoardGroup() : nullptr;
    if (menu && main) menu->BackTo(main, true);
  };
  h.BackToOnlineSelectOrMain = h.BackToMain;
  h.BackToStallMainOrMain = h.BackToMain;
}

ModuleFactories MenuScene::Modules(const NeighbourFactories& neighbours) {
  ModuleFactories list = CoreModules(neighbours);
  for (NamedModuleFactory& f : list) {
    if (f.field != "Network") continue;
    f.make = []() -> std::unique_ptr<BaseModule> {
      auto net = std::make_unique<NetworkModule>();
      if (!serverUrl_.empty()) net->UrlOverride = serverUrl_;
      WireNetwork(*net);
      return net;
    };
  }
  return list;
}

void MenuScene::Register(const NeighbourFactories& neighbours) {
  framework::RegisterUiComponents();
  framework::RegisterLocalisationComponents();
  RegisterStartComponents();
  PlayerCounter::Register();
  runtime::LayoutLoader::SetRootDirectory(runtime::ResManager::Ins().paths().assetsDir);
  // Layouts come from the interface language's folder, through the resources.
  framework::LocalizedLayouts::Install();
  StartLinks& links = StartLinks::Ins();
  links.Factories = [neighbours] { return Modules(neighbours); };
  auto network = [] {
    Client* c = Client::Ins();
    return c ? c->Network : nullptr;
  };
  links.IsLogin = [network] { return network() && network()->IsLogin(); };
  links.LoginGame = [network](bool autoVisitor) {
    if (NetworkModule* n = network()) n->LoginGame(autoVisitor);
  };
  links.OnConnectedCallBack = [network](std::function<void()> k) {
    if (NetworkModule* n = network()) n->OnConnectedCallBack(std::move(k));
  };
  links.EvtConnect = &NetworkModule::EvtConnect;
  links.EvtDisconnect = &NetworkModule::EvtDisconnect;
  links.EvtLoginFail = &NetworkModule::EvtLoginFail;
  // The login module's login data: what the host handed over and the
  // network module keeps for its login.
  links.HasLoginData = [network] { return network() && network()->LoginData != nullptr; };
  // The signed-in player as the player module keeps it.
  auto player = [] {
    Client* c = Client::Ins();
    return c ? c->Player : nullptr;
  };
  links.Upgrade = [player] {
    if (PlayerModule* p = player()) UpgradeOldVersion::UpgradeAtStart(*p);
  };
  links.NewAccount = [player] { return player() && player()->NewAccount; };
  links.NewAccountNamed = [player] {
    if (PlayerModule* p = player()) p->NewAccount = false;
  };
  links.PlayerName = [player] {
    PlayerModule* p = player();
    return p && p->Me() ? p->Me()->Name : std::string();
  };
  links.PlayerCoins = [player]() -> int64_t {
    PlayerModule* p = player();
    return p && p->Me() && p->Me()->Coin ? p->Me()->Coin->Amount() : 0;
  };
  runtime::Scene::Ins().RegisterScene(kSceneName, [] {
    runtime::Scene& s = runtime::Scene::Ins();
    Build(s.ScreenWidth() > s.ScreenHeight());
  });
}

namespace {

runtime::GameObject* CanvasRoot(const char* name, bool landscape, int order) {
  runtime::GameObject* root = runtime::GameObject::Create(name);
  root->AddComponent<runtime::Canvas>()->SetSortingOrder(order);
  auto* scaler = root->AddComponent<runtime::CanvasScaler>();
  scaler->referenceResolution =
      landscape ? runtime::Vector2{1920, 1080} : runtime::Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  // Expand: the reference area stays whole and backgrounds fill any shape.
  scaler->uiScaleMode = runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = runtime::CanvasScaler::ScreenMatchMode::Expand;
  return root;
}

void Fill(runtime::GameObject& o) {
  o.transform().SetAnchorMin({0, 0});
  o.transform().SetAnchorMax({1, 1});
  o.transform().SetSizeDelta({0, 0});
}

}  // namespace

ModMenu* MenuScene::Build(bool landscape) {
  // The scene's own layouts live in the language's folder: the language is
  // known before any of them is read (the UI root sets it again at start).
  framework::Localization::Init(framework::Localization::ReadStartLanguage());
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
  // The screens lay out in the game area, inside the screen's safe area. The
  // game area takes the whole height of phones up to 21:9; taller screens
  // show the backdrop above and below it.
  framework::ScreenFit* fit =
      framework::ScreenFit::Install(*ui, menu, {46 / 255.f, 107 / 255.f, 79 / 255.f, 1});
  fit->PortraitResolution.Tall = {9, 21};
  // The television's focus highlight, above the screens and below the tips.
  framework::FocusFinger::Create(*CanvasRoot("FingerRoot", landscape, 90));
  CanvasRoot("TipRoot", landscape, 100)->AddComponent<ModTip>();
  // The scene's own overlays above both stacks: the blocking wait overlay
  // and the full-screen fade; both hide themselves when built.
  runtime::GameObject* top = CanvasRoot("OverlayRoot", landscape, 200);
  for (const char* overlay : {"UI/WaitTip", "UI/Black"})
    if (!runtime::LayoutLoader::Load(overlay, top).ok())
      runtime::Log::Error(std::string("MenuScene: no overlay ") + overlay);
  return menu;
}

}  // namespace xq::core
