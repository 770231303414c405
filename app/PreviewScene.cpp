#include "PreviewScene.h"

#include "core/ClientLink.h"
#include "framework/ui/FocusManager.h"
#include "framework/ui/FocusRoot.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "game/GameBoard.h"
#include "game/LocalSelectBoard.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::app {

using namespace xq::runtime;

namespace {

// The app's screen stack, under the root canvas.
class AppStack final : public ComponentOf<AppStack, framework::UIMod<AppStack>> {
 public:
  static constexpr const char* kTypeName = "AppStack";
  // On a television every screen group is a focus root of the remote.
  void OnUIGroupCreated(framework::UIGroup& g) override {
    if (framework::FocusManager::TVMode) framework::FocusRoot::AddToGroup(g);
  }
};

}  // namespace

void BuildPreviewScene(int screenWidth, int screenHeight) {
  bool landscape = screenWidth > screenHeight;
  LayoutLoader::SetRootDirectory(ResPaths::FromEnvironment().assetsDir);
  framework::RegisterUiComponents();
  game::GameBoard::RegisterComponents();
  // The board's events pass only while a client exists; until the client
  // core runs in the app, the app stands for it.
  core::ClientLink::SetClientExists(true);
  // A landscape screen is a television: the remote's keys steer the focus.
  framework::FocusManager::TVMode = landscape;

  GameObject* root = GameObject::Create("UIRoot");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = landscape ? Vector2{1920, 1080} : Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  auto* stack = root->AddComponent<AppStack>();
  framework::AppStacks::SetMenu(stack);
  framework::AppStacks::SetTip(stack);
  if (landscape) framework::FocusManager::Ins().SetEnable(true);
  game::LocalSelectBoard::Show();
}

}  // namespace xq::app
