#include "lobby/main/MainBoard.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "core/links/StartLinks.h"
#include "core/player/PlayerModule.h"
#include "core/start/ModMenu.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/online/OnlineSelectBoard.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "runtime/core/Log.h"
#include "shop/activity/ActivityBoard.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby {

using core::StartLinks;

MainBoard::MainBoard(const MainBoard& o) : ComponentOf(o) {}

namespace {

// On a landscape screen the column of buttons goes beside the title board:
// stacked under it, the last one would fall below a 1080-high screen.
void ApplyLandscape(runtime::RectTransform& root) {
  if (!framework::AdaptorManager::IsLandscape()) return;
  auto place = [&root](const char* name, runtime::Vector2 at) {
    if (runtime::RectTransform* t = root.Find(name)) {
      t->SetAnchorMin({0.5f, 0.5f});
      t->SetAnchorMax({0.5f, 0.5f});
      t->SetAnchoredPosition(at);
    }
  };
  place("Board", {-280, -60});
  const char* buttons[] = {"BtnLocal", "BtnMall", "BtnOnline", "BtnEndGame"};
  float y = 105;
  for (const char* name : buttons) {
    place(name, {280, y});
    y -= 110;
  }
}

}  // namespace

void MainBoard::Awake() {
  ComponentOf::Awake();
  ApplyLandscape(transform());
  if (btnNick) btnNick->onClick.AddListener([this] { OnNickClick(); }, Token());
  if (btnLocal) btnLocal->onClick.AddListener([] { game::LocalSelectBoard::Show(); }, Token());
  // The mall opens on its coin page.
  if (btnMall) btnMall->onClick.AddListener([] { shop::MallBoard::Show(2, 0); }, Token());
  if (btnOnline) btnOnline->onClick.AddListener([] { game::OnlineSelectBoard::Show(); }, Token());
  if (btnEndGame)
    btnEndGame->onClick.AddListener([] { game::EndGameChapterBoard::Show(); }, Token());
  if (btnActivity) btnActivity->onClick.AddListener([] { shop::ActivityBoard::Show(0); }, Token());
  game::GameBoard::WireNetworkLinks();
  // A rename shows at once, also while a dialog is still above the board.
  core::PlayerModule::EventChangeName.Register([this](auto&, auto&) { Refresh(); }, Token());
}

void MainBoard::Show() {
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!menu) return;
  Group = menu->Cover({kUIName});
}

void MainBoard::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  InMainBoard = true;
  Refresh();
  if (core::AudioManager* audio = core::AudioManager::Ins()) audio->PlayRandomMusic();
}

void MainBoard::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  if (cover) InMainBoard = false;
}

void MainBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  InMainBoard = true;
  Refresh();
  if (core::ModMenu* menu = core::ModMenu::Ins()) menu->RestartIfUpdate();
}

void MainBoard::OnUIClose() {
  InMainBoard = false;
  ComponentOf::OnUIClose();
}

void MainBoard::Refresh() {
  const StartLinks& links = StartLinks::Ins();
  const std::string name = StartLinks::Ask(links.PlayerName, std::string());
  const int64_t coins = StartLinks::Ask(links.PlayerCoins, int64_t{0});
  if (txtName) txtName->SetText(name);
  if (txtCoins) txtCoins->SetText(std::to_string(coins));
  runtime::Log::Info("[Lobby] main board: " + name + ", " + std::to_string(coins) + " coins");
}

void MainBoard::OnNickClick() {
  ChangeNickDialog::Show(StartLinks::Ask(StartLinks::Ins().PlayerName, std::string()));
}

void MainBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("txtName", runtime::SlotFor(txtName));
  v.Reference("txtCoins", runtime::SlotFor(txtCoins));
  v.Reference("btnNick", runtime::SlotFor(btnNick));
  v.Reference("btnEndGame", runtime::SlotFor(btnEndGame));
  v.Reference("btnLocal", runtime::SlotFor(btnLocal));
  v.Reference("btnMall", runtime::SlotFor(btnMall));
  v.Reference("btnActivity", runtime::SlotFor(btnActivity));
  v.Reference("btnOnline", runtime::SlotFor(btnOnline));
}

}  // namespace xq::lobby
