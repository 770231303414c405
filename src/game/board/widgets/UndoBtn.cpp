/*
 * Runs the board's take-back button: the controller's events refresh its look, and a click picks
 * its path by game mode. The card path is asynchronous: SpendCard uses the card, its answer calls
 * TakeBack, which stores the request in pending_, and RunPending carries it out at once or from a
 * later Update. The counter game_ ties a request to its game, and owner tokens keep late answers
 * from reaching a button that is gone.
 */
#include "game/board/widgets/UndoBtn.h"

#include <string>

#include "board/CChess.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiGrey.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using board::CChess;
using engine::GameMode;
using framework::LocalizedUtil;
using runtime::Log;

namespace {

CChess* Controller() {
  const auto& get = UndoBtnLinks::Ins().Chess;
  return get ? get() : CChess::Ins();
}

bool CardMode(GameMode m) { return m == GameMode::LocalAi || m == GameMode::LocalEndGame; }

core::ItemInfoPtr UndoCard() {
  core::Client* c = core::Client::Ins();
  return c && c->Bag ? c->Bag->AcquireItemInfo(core::ItemType::BackCard) : nullptr;
}

}  // namespace

void UndoBtn::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName)) runtime::ComponentRegistry::Register<UndoBtn>();
}

runtime::Button* UndoBtn::button() const { return GetComponent<runtime::Button>(); }

void UndoBtn::Awake() {
  ComponentOf::Awake();
  runtime::OwnerToken me = Token();
  CChess::EvtEnter.Register(
      [this](auto&, auto&) {
        // Entering and starting both raise the number, so it may grow by more than one for a game.
        // That does no harm, as it is only compared for equality.
        game_++;
        pending_.reset();
        onEnter();
      },
      me);
  CChess::EvtStart.Register(
      [this](auto&, auto&) {
        game_++;
        pending_.reset();
        refresh();
      },
      me);
  CChess::EvtMove.Register([this](auto&, auto&) { refresh(); }, me);
  CChess::EvtUndo.Register([this](auto&, auto&) { refresh(); }, me);
  CChess::EvtGameEnd.Register([this](auto&, auto&) { onGameEnd(); }, me);
  if (runtime::Button* b = button()) b->onClick.AddListener([this] { onClick(); }, me);
}

void UndoBtn::onEnter() {
  if (redPoint) redPoint->gameObject().SetActive(CChess::GameInfo.Mode != GameMode::OnlinePvp);
}

board::CChessPlayer* UndoBtn::targetPlayer(CChess& chess, bool forMe) {
  // On one device forMe plays no part: the target is the side to move.
  if (CChess::GameInfo.Mode == GameMode::LocalPvp) return &chess.NowPlayer();
  board::CChessPlayer& mine = chess.MyPlayer();
  // The opponent sits at the other index: when my Side is 1 it is Players[0], otherwise
  // Players[1].
  return forMe ? &mine : &chess.Players[mine.Side == 1 ? 0 : 1];
}

void UndoBtn::refresh() {
  runtime::Button* b = button();
  // The flag true gives the enabled look. It is set first and withdrawn at the end if there is
  // nothing to take back.
  if (b) framework::UiGrey::SetBtnDisableGrey(b, true);
  CChess* chess = Controller();
  const GameMode mode = CChess::GameInfo.Mode;
  bool enabled = true;
  if (CardMode(mode)) {
    core::ItemInfoPtr card = UndoCard();
    if (redPoint) redPoint->SetText(card ? card->Amount() : 0);
    board::CChessPlayer* target = chess ? targetPlayer(*chess, forMe) : nullptr;
    // The button needs a move by the target side, not just any move on the board. The number of
    // cards does not matter here, since a click with none left offers a purchase.
    enabled = target && target->Step() > 0;
  } else if (mode == GameMode::LocalPvp) {
    if (redPoint) redPoint->SetText(-1);
    enabled = chess && chess->TotalMoves() > 0;
  } else if (redPoint) {
    redPoint->SetText(-1);
  }
  if (b && !enabled) framework::UiGrey::SetBtnDisableGrey(b, false);
}

void UndoBtn::onGameEnd() {
  CChess* chess = Controller();
  if (!chess) return;
  const GameMode mode = CChess::GameInfo.Mode;
  const bool wonPuzzle =
      mode == GameMode::LocalEndGame && chess->Winner() && chess->Winner() == &chess->MyPlayer();
  // A timeout disables the button in every mode, and against the engine any ending does. A puzzle
  // lost in another way leaves the button as it was.
  if (chess->Result == engine::GameResult::Timeout || wonPuzzle || mode == GameMode::LocalAi) {
    if (runtime::Button* b = button()) framework::UiGrey::SetBtnDisableGrey(b, false);
  }
}

void UndoBtn::onClick() {
  CChess* chess = Controller();
  if (!chess || chess->Busy) return;
  const GameMode mode = CChess::GameInfo.Mode;
  // These modes spend no card and take nothing back here: the click only sends a request, and the
  // tip follows a successful answer.
  if (mode == GameMode::OnlinePvp || mode == GameMode::StallGame) {
    core::PlayerLinks::ShowConfirm(LocalizedUtil::t("MakeSure_undoGame"), [] {
      core::INetworkReq::Current().Req(
          "Game.RequestUndo", nullptr, true,
          [](const framework::RPCResp& r) {
            if (r.Success()) core::PlayerLinks::ShowTip(LocalizedUtil::t("UNDO_BTN_ON_CLICK"));
          },
          false, true);
    });
    return;
  }
  if (mode == GameMode::LocalPvp) {
    chess->UndoLastMove();
    return;
  }
  if (!CardMode(mode)) return;
  board::CChessPlayer* target = targetPlayer(*chess, forMe);
  // The side is fixed at the click, because the answers arrive later, when the turn may have
  // changed.
  const int side = target->Side;
  core::ItemInfoPtr card = UndoCard();
  // A null card also covers a missing client or bag. It differs from a card with amount 0, which
  // leads on to the purchase.
  if (!card) {
    Log::Warning("[Game] no undo card in the item table: the take-back is refused");
    return;
  }
  if (card->Amount() >= 1) {
    SpendCard(card, side, true);
    return;
  }
  core::Client* c = core::Client::Ins();
  core::ShopItemDataPtr offer =
      c && c->Shop ? c->Shop->GetPropByType(core::ItemType::BackCard) : nullptr;
  if (!offer) {
    // Without a shop row there is no price to ask for: nothing is offered.
    Log::Warning("[Game] the prop shop sells no undo card: nothing is offered");
    return;
  }
  runtime::OwnerToken me = Token();
  core::PlayerLinks::ShowConfirm(
      LocalizedUtil::t("UNDO_BTN_ON_CLICK_1", {offer->CurrencyAmount}),
      [this, me, offer, card, side] {
        core::Client* client = core::Client::Ins();
        const auto& player = client && client->Player ? client->Player->Me() : nullptr;
        const int coins = player && player->Coin ? player->Coin->Amount() : 0;
        // The coins are counted when the player confirms, not when the dialog opens. With a price
        // of 50 and 49 coins the mall opens instead of the purchase.
        if (coins < offer->CurrencyAmount) {
          core::PlayerLinks::ShowTip(LocalizedUtil::t("UI_UNDOBTN_ONCLICK"));
          core::PlayerLinks::OpenMall();
          return;
        }
        // A bought card is used straight away, and stat is false, so this use is not recorded. The
        // token is checked before the button is touched.
        offer->Buy([this, me, card, side](bool ok) {
          if (ok && !me.expired()) SpendCard(card, side, false);
        });
      });
}

void UndoBtn::SpendCard(const core::ItemInfoPtr& card, int side, bool stat) {
  runtime::OwnerToken me = Token();
  // The number is taken before the card is used, so an answer that arrives after a restart no
  // longer matches.
  const int game = game_;
  card->Use(1, {}, [this, me, card, side, stat, game](bool ok) {
    if (!ok || me.expired()) return;
    TakeBack(side, game);
    if (stat && card->Data) {
      json::JObjectPtr param = json::JObject::New();
      param->Add("id", card->Data->ID);
      core::StatEvent::道具_使用.Trigger(param);
    }
  });
}

void UndoBtn::TakeBack(int side, int game) {
  pending_ = Pending{side, game};
  RunPending();
}

void UndoBtn::RunPending() {
  if (!pending_) return;
  // A request from game 3 is dropped once game_ is 4, even if the board is idle.
  if (pending_->game != game_) {
    pending_.reset();
    return;
  }
  CChess* chess = Controller();
  if (!chess) {
    pending_.reset();
    return;
  }
  // The request stays in pending_, and the next Update tries again.
  if (chess->Busy || chess->Thinking()) return;
  const int side = pending_->side;
  // Cleared before the call, so the request runs once whatever UndoMove returns.
  pending_.reset();
  if (!chess->UndoMove(side)) Log::Warning("[Game] the paid take-back found nothing to take back");
}

void UndoBtn::Update() { RunPending(); }

void UndoBtn::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Bool("forMe", forMe);
  v.Reference("redPoint", SlotFor(redPoint));
}

}  // namespace xq::game
