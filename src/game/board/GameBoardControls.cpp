// The game screen's controls: the leave flow behind the back button and the
// Escape key, give-up and draw, the record hint with its tip cards, reset and
// the daily restart, next level, the drop-down menu, the replay's collect and
// share buttons, chat, the daily rank and the reward coins.

#include <string>
#include <utility>

#include "board/endgame/EndGameLevel.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/IStallModel.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "core/player/FriendModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/MenuBackBtn.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/widgets/ChatDialog.h"
#include "game/board/widgets/ShowByMode.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Input.h"

namespace xq::game {

using namespace xq::runtime;
using board::CChess;
using engine::GameMode;
using engine::GameState;
using framework::CommonDialog;
using framework::LocalizedUtil;
using json::JObject;

namespace {

// Turns clicks on the board's buttons and the Escape key into dialogs, server requests and
// restarts of the board. WireControls binds buttons by their layout path; many handlers ask for
// confirmation first, then send a request or run their change behind a black fade. Since replies,
// dialogs and fades finish later, callbacks that use board members hold an OwnerToken taken
// beforehand and test it first. The hint and restart paths share hintGame_ and pendingHint_: a
// restart raises the counter, so a hint paid for in an earlier game is dropped.
core::Client* TheClient() { return core::Client::Ins(); }

framework::UIMod<>* Menu() { return framework::AppStacks::Menu(); }

// A blocking request without retry; the request layer shows a failure's
// error text.
void Req(const std::string& action, json::JObjectPtr param,
         std::function<void(const framework::RPCResp&)> done = {}) {
  core::INetworkReq::Current().Req(action, std::move(param), true, std::move(done), false, true);
}

json::JObjectPtr WithId(const char* key, int64_t id) {
  json::JObjectPtr p = JObject::New();
  p->Add(key, id);
  return p;
}

// Null when there is no client, no end-game module or one of another type, so callers have to test
// the result.
EndGameModel* EndGame() {
  core::Client* c = TheClient();
  return c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
}

// A missing client or VIP module counts as no VIP; OnResetClick then takes the DailyTryCheck
// branch.
bool IsVip() {
  core::Client* c = TheClient();
  return c && c->VIP && c->VIP->IsVip();
}

void Tip(const std::string& key) { core::PlayerLinks::ShowTip(LocalizedUtil::t(key)); }

}  // namespace

json::JObjectPtr GameBoard::ModeParam() const {
  json::JObjectPtr param = JObject::New();
  // Without a desk the mode falls back to Normal10, so the parameter carries a mode name in either
  // case; DeskModeParam leaves its object empty instead.
  const engine::OnlineGameMode mode = deskInfo ? deskInfo->mode : engine::OnlineGameMode::Normal10;
  param->Add(LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"),
             std::string(board::CChessOnline::ModeNameOf(mode)));
  return param;
}

bool GameBoard::BackPressed() {
  // The key counts when it is released, not when it goes down.
  if (!Input::GetKeyUp(KeyCode::Escape)) return false;
  // An open drop-down menu takes the key for itself; the verdict panel's
  // leave button answers it while the panel is up.
  if (menuBox && menuBox->activeSelf()) return false;
  if (VerdictPanel && VerdictPanel->activeSelf()) return false;
  // Only the screen on top answers the key, once per press.
  if (!framework::MenuBackBtn::InTopGroup(gameObject())) return false;
  // The claim comes last: a press turned away by one of the tests above is not claimed here and
  // stays free for another handler.
  return framework::MenuBackBtn::ClaimBackKey();
}

void GameBoard::OnBackClick() {
  if (framework::FocusManager::TVMode && isShowDialog) return;
  // Set before the mode is looked at, so a path that may leave the board open has to clear it
  // again, as clear does when a dialog is declined. Only television mode reads it here, to ignore
  // a second back press while a dialog is up.
  isShowDialog = true;
  OwnerToken me = Token();
  const GameMode mode = gameInfo.Mode;
  const bool playing = Chess && Chess->State == GameState::Playing;
  framework::UIMod<>* menu = Menu();
  auto clear = [this, me] {
    if (!me.expired()) isShowDialog = false;
  };
  // Online and stall games ask only while the game is Playing, a replay closes at once, and the
  // remaining modes ask whatever their state.
  switch (mode) {
    case GameMode::OnlinePvp: {
      const bool friendDesk = deskInfo && deskInfo->mode == engine::OnlineGameMode::Friend;
      if (playing) {
        // Built at the click and captured by the dialog's callback, so the event can still name
        // the desk's mode after the board is gone.
        json::JObjectPtr stat = ModeParam();
        CommonDialog::Confirm(
            LocalizedUtil::t("GiveUp_Confirm"),
            [this, me, friendDesk, stat] {
              // No reply handler is passed: the screen closes without waiting for the server's
              // answer.
              core::INetworkReq::Current().Req("Desk.Leave", nullptr, false, nullptr, false, true);
              core::StatEvent::联机对战_中途离开.Trigger(stat);
              if (!me.expired()) isShowDialog = false;
              // The menu is looked up again because the dialog may be answered long after the
              // click.
              if (framework::UIMod<>* m = Menu()) m->Back(true);
              if (friendDesk) FriendOffer();
            },
            clear);
        return;
      }
      core::INetworkReq::Current().Req("Desk.Leave", nullptr, false, nullptr, false, true);
      isShowDialog = false;
      if (menu) menu->Back(true);
      if (friendDesk) FriendOffer();
      // Praise is requested when leaving a desk whose game is not running, never after the
      // confirmed mid-game leave above. The hook may be unset, hence the test.
      if (const auto& praise = BoardLinks::Ins().RequestPraiseShow) praise();
      return;
    }
    case GameMode::ViewRecord:
      isShowDialog = false;
      if (menu) menu->Back(true);
      return;
    case GameMode::StallGame:
      if (playing) {
        CommonDialog::Confirm(
            LocalizedUtil::t("GiveUp_Confirm"),
            [this, me] {
              if (!me.expired()) Spawn(GiveUpAndLeaveStall(), Token());
            },
            clear);
        return;
      }
      Spawn(LeaveStall(), Token());
      return;
    default:
      CommonDialog::Confirm(
          LocalizedUtil::t("Exit_Confirm"),
          [me] {
            if (me.expired()) return;
            if (framework::UIMod<>* m = Menu()) m->Back(true);
            core::Client* c = TheClient();
            // The ad comes after the step back and is skipped when the board was already gone as
            // the player confirmed.
            if (c && c->Ads) c->Ads->ShowInter("QuitFromBoard");
          },
          clear);
      return;
  }
}

// A stall game left while it runs is given up first. The flag is cleared
// whatever the leave answers: a failed leave keeps the player at the desk,
// and a flag left set would hold back every later back press on a
// television.
Task<void> GameBoard::GiveUpAndLeaveStall() {
  OwnerToken me = Token();
  // The local desk is marked ended at once, before the give-up is sent and without waiting for its
  // reply.
  if (const auto& stall = gameInfo.StallDeskInfo; stall && stall->DeskInfo)
    stall->DeskInfo->state = GameState::End;
  json::JObjectPtr stat = ModeParam();
  core::INetworkReq::Current().Req(
      "Game.GiveUp", nullptr, false,
      [stat](const framework::RPCResp&) { core::StatEvent::联机对战_认输.Trigger(stat); }, false,
      true);
  core::Client* c = TheClient();
  if (c && c->Stall) co_await c->Stall->LeaveStallDesk();
  // The board can be destroyed while the coroutine is suspended above, so the token decides
  // whether a member may still be touched. With no stall module nothing is awaited and the flag is
  // cleared straight away.
  if (!me.expired()) isShowDialog = false;
}

// Does not step back through the menu itself, unlike the online and replay branches of
// OnBackClick. The token is taken before the await, and once it has expired neither the flag nor
// the praise hook is touched.
Task<void> GameBoard::LeaveStall() {
  OwnerToken me = Token();
  core::Client* c = TheClient();
  if (c && c->Stall) co_await c->Stall->LeaveStallDesk();
  if (me.expired()) co_return;
  isShowDialog = false;
  if (const auto& praise = BoardLinks::Ins().RequestPraiseShow) praise();
}

// After a friend-mode desk with a player challenged from a profile: when the
// two are not friends (and the other is no robot), a friend request is
// offered.
void GameBoard::FriendOffer() {
  core::Client* c = TheClient();
  core::FriendModule* friends = c ? c->Friend : nullptr;
  // An id of -1 means that no player was challenged from a profile.
  if (!friends || friends->FriendInviteId == -1) return;
  // Copied now, since the field may change before the reply and the dialog's answer arrive.
  const int64_t uid = friends->FriendInviteId;
  Req("Friend.GetIsFriend", WithId("id", uid), [uid](const framework::RPCResp& r) {
    if (!r.Success()) return;
    auto flag = [&r](const char* key) {
      // A reply that is no object reads as false for both flags, so the offer is then made.
      // Capturing r by reference is fine because the lambda runs only inside this callback.
      return r.Ret && r.Ret->IsObject() && r.Ret->AsObject()->Item(key)->OptBool(false);
    };
    if (flag("friend") || flag("robot")) return;
    CommonDialog::Confirm(
        LocalizedUtil::t("UI_GAMEBOARD_ONBACKCLICK"),
        [uid] {
          Req("Friend.Request", WithId("uid", uid), [](const framework::RPCResp& sent) {
            if (!sent.Success()) return;
            core::StatEvent::好友_申请加好友.Trigger();
            Tip("SEARCH_NODE_PANEL_ON_REQ_CLICK");
            // The id is cleared only once the request has succeeded. After a declined offer or a
            // failed request it stays, so leaving another friend desk can offer again.
            if (core::Client* client = TheClient(); client && client->Friend)
              client->Friend->FriendInviteId = -1;
          });
        },
        nullptr);
  });
}

void GameBoard::OnGiveUpClick() {
  const GameMode mode = gameInfo.Mode;
  if (mode != GameMode::OnlinePvp && mode != GameMode::StallGame) return;
  json::JObjectPtr stat = ModeParam();
  CommonDialog::Confirm(
      LocalizedUtil::t("GAME_BOARD_ON_GIVE_UP_CLICK"),
      [stat] {
        // The reply only triggers the event; the board is not ended here, since the result comes
        // with the server's finish push.
        Req("Game.GiveUp", nullptr,
            [stat](const framework::RPCResp&) { core::StatEvent::联机对战_认输.Trigger(stat); });
      },
      nullptr);
}

void GameBoard::OnDrawClick() {
  CommonDialog::Confirm(
      LocalizedUtil::t("MakeSure_DrawGame"),
      [] {
        // Success means that the offer went out, not that the game is drawn: the handler shows a
        // tip and leaves the board's state alone.
        Req("Game.RequestDraw", nullptr, [](const framework::RPCResp& r) {
          if (r.Success()) Tip("GAME_BOARD_ON_DRAW_CLICK");
        });
      },
      nullptr);
}

// The record's next move, or none (tipped) when the game has no record or
// the record has no move here.
std::optional<int> GameBoard::HintMove() {
  std::optional<int> mv;
  if (gameInfo.Record) mv = gameInfo.Record->NextMove();
  // Zero and negative values count as no move, just like an empty result.
  if (!mv || *mv <= 0) {
    Tip("GAME_BOARD_ON_HINT_CLICK_1");
    return std::nullopt;
  }
  return mv;
}

void GameBoard::OnHintClick() {
  if (!Chess || Chess->Busy) return;
  core::Client* c = TheClient();
  core::ItemInfoPtr cards =
      c && c->Bag ? c->Bag->AcquireItemInfo(core::ItemType::TipCard) : nullptr;
  if (!cards) {
    Log::Warning("[Game] no tip card in the item table: no hint");
    return;
  }
  if (cards->Amount() >= 1) {
    if (eventState) eventState->hint();
    // The move is looked up before the card is used, so a position without a recorded move costs
    // no card.
    std::optional<int> mv = HintMove();
    if (!mv) return;
    SpendTipCard(cards, *mv, false);
    return;
  }
  // The client needs no second test: cards can only be non-null when it was there.
  core::ShopItemDataPtr offer = c->Shop ? c->Shop->GetPropByType(core::ItemType::TipCard) : nullptr;
  if (!offer) {
    // Without a shop row there is no price to ask for: nothing is offered.
    Log::Warning("[Game] the prop shop sells no tip card: nothing is offered");
    return;
  }
  OwnerToken me = Token();
  CommonDialog::Confirm(
      LocalizedUtil::t("GAME_BOARD_ON_HINT_CLICK", {offer->CurrencyAmount}),
      [this, me, offer, cards] {
        core::Client* client = TheClient();
        if (me.expired() || !client || !client->Player) return;
        client->Player->CheckCoin(
            offer->CurrencyAmount,
            [this, me, offer, cards](bool enough) {
              if (me.expired()) return;
              if (!enough) {
                Tip("UI_UNDOBTN_ONCLICK");
                core::PlayerLinks::OpenMall();
                return;
              }
              if (eventState) eventState->hint();
              // Looked up afresh before buying, because the board may have moved on while the
              // dialog and the coin check were open. Without a move nothing is bought.
              std::optional<int> mv = HintMove();
              if (!mv) return;
              const int move = *mv;
              const int game = hintGame_;
              offer->Buy([this, me, cards, move, game](bool ok) {
                // Both values were taken at the purchase. If hintGame_ was 3 then and a restart
                // has made it 4, the bought card is not used for the old position.
                if (ok && !me.expired() && game == hintGame_) SpendTipCard(cards, move, true);
              });
            },
            false);
      },
      nullptr);
}

void GameBoard::SpendTipCard(const core::ItemInfoPtr& cards, int move, bool stat) {
  OwnerToken me = Token();
  const int game = hintGame_;
  // Covers the time the use itself takes with a counter value of its own; the check made after a
  // purchase ends before this call.
  cards->Use(1, {}, [this, me, cards, move, stat, game](bool ok) {
    if (!ok || me.expired()) return;
    if (game != hintGame_) return;  // the game was restarted or left meanwhile
    // The move is parked rather than played directly: RunPendingHint plays it now if the board is
    // idle, otherwise it stays stored. A later hint would replace it.
    pendingHint_ = move;
    RunPendingHint();
    if (hintRedPoint) hintRedPoint->SetText(cards->Amount());
    // stat is true only for a card bought on the spot; a card already in the bag is used without
    // this event.
    if (stat && cards->Data) {
      json::JObjectPtr param = JObject::New();
      param->Add("id", cards->Data->ID);
      core::StatEvent::道具_使用.Trigger(param);
    }
  });
}

// A paid hint answered while the board moves or the engine thinks waits
// until the board is idle: the board would refuse the move then.
void GameBoard::RunPendingHint() {
  if (!pendingHint_ || !Chess) return;
  // Returns with the move still stored, so this has to be called again once the board is idle.
  if (Chess->Busy || Chess->Thinking()) return;
  const int mv = *pendingHint_;
  // Cleared before the move is tried, so a paid hint gets one attempt: a finished game or a
  // refusal by the board drops it instead of repeating it.
  pendingHint_.reset();
  if (Chess->State != GameState::Playing) return;
  // The low eight bits are the first argument and the bits above them the second: 8783 = 34 * 256
  // + 79 gives 79 and 34.
  if (!Chess->AddMove(mv & 255, mv >> 8, false))
    Log::Warning("[Game] the board refused the hint move " + std::to_string(mv));
}

void GameBoard::RestartHere() {
  // Raising the counter makes a purchase or card use still under way fail its game check. Clearing
  // pendingHint_ drops a hint that was already paid for and waiting.
  hintGame_++;
  pendingHint_.reset();
  if (eventState) eventState->restart();
  if (Chess) Chess->Restart();
}

void GameBoard::FadeAndRestart() {
  OwnerToken me = Token();
  framework::Black::FadeOutIn(kResetFade, [this, me] {
    if (!me.expired()) RestartHere();
  });
}

void GameBoard::OnResetClick() {
  if (menuBox) menuBox->SetActive(false);
  OwnerToken me = Token();
  // A local puzzle and a replay restart without a question. The daily puzzle does not restart here
  // at all: it first needs a new attempt, and EndGameStartGame restarts it. Other modes confirm
  // first.
  switch (gameInfo.Mode) {
    case GameMode::LocalEndGame:
    case GameMode::ViewRecord:
      FadeAndRestart();
      return;
    case GameMode::DailyEndGame:
      if (IsVip()) {
        CommonDialog::Confirm(
            LocalizedUtil::t("UI_GAMEBOARD_ONRESETCLICK"),
            [this, me] {
              if (!me.expired()) AskDailyAttempt();
            },
            nullptr);
      } else {
        core::PlayerLinks::ShowConfirm(LocalizedUtil::t("Tip_SpendChallengeStartAgain"),
                                       [this, me] {
                                         if (!me.expired()) DailyTryCheck();
                                       });
      }
      return;
    default:
      CommonDialog::Confirm(
          LocalizedUtil::t("confirm_restart"),
          [this, me] {
            if (!me.expired()) FadeAndRestart();
          },
          nullptr);
      return;
  }
}

// The server granted a new daily attempt: back to the board, one more try
// used, and the game and its stopwatch start again behind the curtain.
void GameBoard::EndGameStartGame() {
  if (gameInfo.Mode != GameMode::DailyEndGame) return;
  if (framework::UIMod<>* menu = Menu(); menu && Group) menu->BackTo(Group.get(), true);
  // Counted before the fade, so the attempt is used even if the board closes before the curtain
  // callback runs.
  if (EndGameModel* model = EndGame()) model->Vo().DailyTimes += 1;
  OwnerToken me = Token();
  framework::Black::FadeOutIn(kResetFade, [this, me] {
    if (me.expired()) return;
    RestartHere();
    // Reset together with the game inside the fade's callback, so the wait for the curtain is not
    // counted in the new attempt's time.
    ResetTimer();
  });
}

void GameBoard::OnNextLevelClick() {
  if (nextLevel) nextLevel->SetActive(false);
  framework::UIMod<>* menu = Menu();
  if (menu && Group) menu->BackTo(Group.get(), true);
  std::shared_ptr<board::CChessRecord> record = CChess::GameInfo.Record;
  // Null both for a missing record and for a record that is no puzzle level.
  auto* level = dynamic_cast<board::EndGameLevel*>(record.get());
  if (!level) {
    Log::Warning("[Game] the next level of a game that is no puzzle");
    return;
  }
  if (eventState) eventState->over_nextLevel();
  board::EndGameLevel* next = level->NextLevel();
  // Null after the chapter's last level; the player is then taken back to the chapter board if its
  // hook supplies one.
  if (!next) {
    const auto& chapters = LocalGameOverLinks::Ins().ChapterGroup;
    framework::UIGroup* group = chapters ? chapters() : nullptr;
    if (group && menu)
      menu->BackTo(group, true);
    else
      Log::Warning("[Game] no chapter board to go back to after the chapter's last level");
    return;
  }
  // The next level shares the ownership of the current one, which keeps
  // their chapter alive.
  std::shared_ptr<board::CChessRecord> nextRecord(record, next);
  OwnerToken me = Token();
  framework::Black::FadeOutIn(kNextLevelFade, [this, me, nextRecord, next] {
    if (me.expired()) return;
    ShowLevelName(next->DisplayName());
    CChess::GameInfo.Record = nextRecord;
    next->StartSolve();
    // The same invalidation as in RestartHere, which is not called because it would also report a
    // restart to eventState.
    hintGame_++;
    pendingHint_.reset();
    if (Chess) Chess->Restart();
  });
}

// A missing menu box counts as closed; the show request that follows then finds no box and does
// nothing.
void GameBoard::OnMenuClick() { DelayShowMenuBox(!(menuBox && menuBox->activeSelf()), 0); }

void GameBoard::DelayShowMenuBox(bool show, double seconds) {
  Ref<GameObject> box(menuBox.get());
  OwnerToken me = Token();
  auto apply = [this, me, box, show] {
    // The box is tested apart from the token, since it can be missing while the board still lives.
    if (me.expired() || !box) return;
    box->SetActive(show);
    if (show) FitMenuBox();
  };
  // A delay of zero or less means the next frame, not an immediate change.
  if (seconds <= 0)
    FrameLoop::Ins().NextFrame(apply, me);
  else
    FrameLoop::Ins().After(seconds, apply, me);
}

// The menu's buttons of the mode stand in one column from its top; the box
// fits them.
void GameBoard::FitMenuBox() {
  if (!menuBox) return;
  constexpr float kRow = 90, kPad = 20;
  // Only active children are collected, so a button hidden for the mode leaves no gap in the
  // column.
  std::vector<RectTransform*> shown;
  RectTransform& box = menuBox->transform();
  for (int i = 0; i < box.childCount(); i++)
    if (RectTransform* child = box.GetChild(i); child && child->gameObject().activeSelf())
      shown.push_back(child);
  // Three visible buttons give 20 + 3 * 90 = 290; with none the box keeps just its padding of 20.
  const float height = kPad + kRow * static_cast<float>(shown.size());
  box.SetSizeDelta({box.sizeDelta().x, height});
  for (size_t i = 0; i < shown.size(); i++) {
    shown[i]->SetAnchorMin({0.5f, 1});
    shown[i]->SetAnchorMax({0.5f, 1});
    // Measured down from the box's top centre, where both anchors sit: the first three rows lie at
    // -55, -145 and -235. The 10 at the top is half the padding, which leaves the other half below
    // the last row.
    shown[i]->SetAnchoredPosition({0, -(kPad / 2 + kRow / 2 + kRow * static_cast<float>(i))});
  }
}

void GameBoard::OnCollectClick() {
  const int id = gameInfo.Record ? gameInfo.Record->RecordID : 0;
  OwnerToken me = Token();
  Req("Record.Collect", WithId("id", id), [this, me](const framework::RPCResp& r) {
    if (!r.Success()) return;
    core::StatEvent::复盘_收藏.Trigger();
    Tip("GAME_BOARD_ON_COLLECT_CLICK");
    // The event and the tip need no board and come first; the flag and the button are members and
    // are touched only while it lives. A failed request changes neither.
    if (me.expired()) return;
    gameInfo.Collect = true;
    RefreshCollectBtn();
  });
}

void GameBoard::OnUnCollectClick() {
  const int id = gameInfo.Record ? gameInfo.Record->RecordID : 0;
  OwnerToken me = Token();
  Req("Record.CancelCollect", WithId("id", id), [this, me](const framework::RPCResp& r) {
    if (!r.Success()) return;
    core::StatEvent::复盘_取消收藏.Trigger();
    Tip("GAME_BOARD_ON_UN_COLLECT_CLICK");
    if (me.expired()) return;
    gameInfo.Collect = false;
    RefreshCollectBtn();
  });
}

void GameBoard::OnRecordShareClick() {
  const int id = gameInfo.Record ? gameInfo.Record->RecordID : 0;
  Req("Record.Share", WithId("id", id), [](const framework::RPCResp& r) {
    if (!r.Success()) return;
    core::StatEvent::复盘_棋谱墙分享.Trigger();
    Tip("GAME_BOARD_ON_RECORD_SHARE_CLICK");
  });
}

void GameBoard::OnShareClick() { Tip("MAIN_BOARD_ON_SHOP_CLICK"); }

void GameBoard::OnEndGameWxShareClick() { Tip("MAIN_BOARD_ON_SHOP_CLICK"); }

void GameBoard::OnChatBtnClick() { ChatDialog::Show(); }

void GameBoard::OnRankBtnClick() {
  if (const auto& open = BoardLinks::Ins().OpenDailyRank)
    open();
  else
    Log::Warning("[Game] no daily rank dialog to open");
}

// The argument is ignored. The server's figure replaces the whole coin amount instead of being
// added to it, so a repeated reply does not count twice.
void GameBoard::AddRewardCoinByServer(int) {
  Req("User.GetRewardCoinNew", nullptr, [](const framework::RPCResp& r) {
    if (!r.Success() || !r.Ret) return;
    std::optional<int64_t> coins = r.Ret->IsNumber() ? r.Ret->GetLong() : std::nullopt;
    if (!coins && r.Ret->IsString()) {
      try {
        // Coins may also arrive as text. stoll throws when the text does not start as a number or
        // is out of range; the value is then left empty, the error is logged and the shown amount
        // stays.
        coins = std::stoll(r.Ret->AsString());
      } catch (const std::exception&) {
        coins.reset();
      }
    }
    if (!coins) {
      runtime::Log::Error("[Game] the reward coins are no number: " + r.Ret->ToString());
      return;
    }
    core::Client* c = TheClient();
    const auto& mine = c && c->Player ? c->Player->Me() : nullptr;
    if (mine && mine->Coin) mine->Coin->SetAmount(static_cast<int>(*coins));
  });
}

// The controls as the layout places them: each button runs its operation.
void GameBoard::WireControls() {
  OwnerToken me = Token();
  auto bind = [this, me](const char* path, void (GameBoard::*op)()) {
    RectTransform* t = transform().Find(path);
    Button* b = t ? t->gameObject().GetComponent<Button>() : nullptr;
    // A layout without this path or without a Button there is skipped silently, so a screen may
    // leave controls out.
    if (!b) return;
    // The listener is tied to the board's token, which is why it calls the operation without an
    // expiry test of its own.
    b->onClick.AddListener([this, op] { (this->*op)(); }, me);
  };
  // The undo, hint and leave buttons are not bound here; at an online desk OpenOnline sets their
  // listeners and CloseOnline brings the local ones back.
  bind("BtnGroup/MenuBtn", &GameBoard::OnMenuClick);
  bind("MenuBox/Restart", &GameBoard::OnResetClick);
  bind("MenuBox/GiveUp", &GameBoard::OnGiveUpClick);
  bind("MenuBox/Draw", &GameBoard::OnDrawClick);
  bind("MenuBox/RecordShare", &GameBoard::OnRecordShareClick);
  bind("MenuBox/Share", &GameBoard::OnShareClick);
  bind("MenuBox/Rank", &GameBoard::OnRankBtnClick);
  bind("NextLevel", &GameBoard::OnNextLevelClick);
  bind("BottomSeat/ChatBtn", &GameBoard::OnChatBtnClick);
  bind("BottomSeat/Collect", &GameBoard::OnCollectClick);
  bind("BottomSeat/UnCollect", &GameBoard::OnUnCollectClick);
}

}  // namespace xq::game
