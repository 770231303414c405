#include "MainBoardShots.h"

#include <memory>

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/items/ItemType.h"
#include "core/links/ISeasonModule.h"
#include "core/network/ConnectDialog.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "core/start/ModMenu.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "lobby/main/MainBoard.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/FrameLoop.h"

namespace xq::gallery {

namespace {

// The season module the pictures use while the gallery's client has none.
struct Lent {
  lobby::SeasonModule season;
  core::ISeasonModule* before = nullptr;
  bool lent = false;
};

Lent& Seasons() {
  static Lent l;
  return l;
}

void LendSeason(int last, int cur) {
  core::Client* c = core::Client::Ins();
  Lent& l = Seasons();
  if (!c) return;
  if (!l.lent) {
    l.before = c->Season;
    c->Season = &l.season;
    l.lent = true;
  }
  l.season.SetSeason(last, cur);
}

void ReturnSeason() {
  core::Client* c = core::Client::Ins();
  Lent& l = Seasons();
  if (c && l.lent) c->Season = l.before;
  l.lent = false;
}

void BackOne() {
  if (core::ModMenu* m = core::ModMenu::Ins()) m->Back(true);
}

lobby::MainBoard* ShownBoard() {
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!menu || !menu->TopGroup()) return nullptr;
  for (const auto& item : menu->TopGroup()->items)
    if (auto* b = item.Instance ? item.Instance->GetComponent<lobby::MainBoard>() : nullptr)
      return b;
  return nullptr;
}

// A signed-in player for the top panel while the gallery's client has none.
bool& MadePlayer() {
  static bool made = false;
  return made;
}

void MakePlayer(bool zh) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Player || !c->Bag) return;
  if (const auto& me = c->Player->Me()) {
    // The gallery's guest, with sample balances.
    if (!me->Coin) me->Coin = c->Bag->AcquireItemInfo(core::ItemType::Coin);
    if (!me->Bamboo) me->Bamboo = c->Bag->AcquireItemInfo(core::ItemType::Bamboo);
    if (me->Coin) me->Coin->SetPlainAmount(128800);
    if (me->Bamboo) me->Bamboo->SetPlainAmount(360);
    return;
  }
  auto me = std::make_shared<core::MeInfo>();
  me->ID = 100001;
  me->Name = zh ? "楚河汉界" : "RiverBank";
  me->Avatar = json::JToken::Create(3);
  me->Coin = c->Bag->AcquireItemInfo(core::ItemType::Coin);
  me->Bamboo = c->Bag->AcquireItemInfo(core::ItemType::Bamboo);
  if (me->Coin) me->Coin->SetPlainAmount(128800);
  if (me->Bamboo) me->Bamboo->SetPlainAmount(360);
  c->Player->SetMe(me);
  MadePlayer() = true;
}

void DropPlayer() {
  core::Client* c = core::Client::Ins();
  if (c && c->Player && MadePlayer()) c->Player->SetMe(nullptr);
  MadePlayer() = false;
}

// The board as a returning player sees it before the banners load: new
// messages, a season two on from the last one played, the shop's badge.
void ShowBoard(bool changedMenu, bool zh) {
  MakePlayer(zh);
  core::Client* c = core::Client::Ins();
  if (c && c->Config) c->Config->IsChangeMainMenu = changedMenu;
  LendSeason(1, 3);
  lobby::MainBoard::Show();
  // Not logged in, the purchase restore asks to connect first: the
  // pictures show the board without that dialog.
  core::ModMenu* menu = core::ModMenu::Ins();
  if (menu && menu->TopGroup())
    for (const auto& item : menu->TopGroup()->items)
      if (item.Instance && item.Instance->GetComponent<core::ConnectDialog>()) {
        BackOne();
        break;
      }
  if (c && c->Shop && c->Shop->NotifyMark) c->Shop->NotifyMark->ChangeNotify(true);
  lobby::MainBoard* board = ShownBoard();
  if (!board) return;
  for (auto& dot : board->newMsg)
    if (dot) dot->SetActive(true);
}

void CloseBoard() {
  BackOne();
  core::Client* c = core::Client::Ins();
  if (c && c->Config) c->Config->IsChangeMainMenu = false;
  if (c && c->Shop && c->Shop->NotifyMark) c->Shop->NotifyMark->ChangeNotify(false);
  ReturnSeason();
  DropPlayer();
}

// The coins change a little before the picture, so that it is taken while
// the amount stands at its largest.
void ShowPulse(bool zh) {
  ShowBoard(false, zh);
  runtime::FrameLoop::Ins().After(0.33, [] {
    core::Client* c = core::Client::Ins();
    if (!c || !c->Player || !c->Player->Me() || !c->Player->Me()->Coin) return;
    const core::ItemInfoPtr& coin = c->Player->Me()->Coin;
    coin->SetAmount(coin->Amount() + 500);
  });
}

void ShowBattleMenu(int season, bool zh) {
  MakePlayer(zh);
  LendSeason(season - 1, season);
  lobby::BattleSelectBoard::Show();
}

void CloseBattleMenu() {
  BackOne();
  ReturnSeason();
  DropPlayer();
}

}  // namespace

std::vector<MainBoardShot> MainBoardShots() {
  return {
      {"MainBoard", [](bool zh) { ShowBoard(false, zh); }, CloseBoard},
      {"MainBoard_1", [](bool zh) { ShowBoard(true, zh); }, CloseBoard},
      {"TopPanelPulse", ShowPulse, CloseBoard},
      {"BattleSelectBoard", [](bool zh) { ShowBattleMenu(7, zh); }, CloseBattleMenu},
      {"BattleSelectBoardTwoDigits", [](bool zh) { ShowBattleMenu(12, zh); }, CloseBattleMenu},
  };
}

}  // namespace xq::gallery
