/*
 * Shows the result of an offline game, counts its reward up and offers the ways on. Show passes
 * reward and mode to OnUIShowArgs, which resets the dialog and arms a timer; when it fires, Reveal
 * sets buttons and banners and starts the count that Update advances each frame. A finished video
 * sets new start and end values and starts the same count again. The verdict is read from the
 * shared CChess game and CChess::GameInfo at reveal time, so both must still describe the finished
 * game then. The restart, next and back buttons go through BackToBoard before the board carries
 * on.
 */
#include "game/board/LocalGameOverDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/CChessRes.h"
#include "board/endgame/EndGameChapter.h"
#include "board/endgame/EndGameLevel.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/links/PlayerLinks.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/focus/FocusItem.h"
#include "game/board/GameBoard.h"
#include "game/board/GameEventState.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using board::CChess;
using engine::GameMode;
using engine::GameResult;
using framework::LocalizedUtil;
using runtime::Log;

namespace {

// Asked afresh on each use and not kept, since the board may hand out another hook object for
// another game.
GameEventState* Hooks() {
  const auto& get = LocalGameOverLinks::Ins().EventState;
  return get ? get() : nullptr;
}

// The client keeps the ownership; callers use the pointer at once and treat null as no
// configuration.
core::ClientConfig* Config() {
  core::Client* c = core::Client::Ins();
  return c ? c->Config.get() : nullptr;
}

void SetActive(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// A missing object or one without a Button is skipped, so a layout may leave a button out.
void OnClickOf(const runtime::Ref<runtime::GameObject>& o, std::function<void()> fn,
               const runtime::OwnerToken& owner) {
  if (!o) return;
  if (auto* b = o->GetComponent<runtime::Button>()) b->onClick.AddListener(std::move(fn), owner);
}

// A puzzle solved by the player, opened from a share or not.
bool SolvedPuzzle(bool fromShare) {
  // WinSide must be 0 or more before it is compared, so a game without a winner never counts as
  // solved. The fromShare argument splits the solved puzzles in two: for one game either the next
  // button or the back button qualifies, not both.
  CChess* chess = CChess::Ins();
  const board::GameInfo& info = CChess::GameInfo;
  return chess && info.Mode == GameMode::LocalEndGame && chess->WinSide >= 0 &&
         chess->WinSide == info.MySide && info.FromShare == fromShare;
}

}  // namespace

LocalGameOverDialog::LocalGameOverDialog() {
  SetShowArgsHandler(&LocalGameOverDialog::OnUIShowArgs);
}

// A copied instance registers the handler itself, just as the default constructor does.
LocalGameOverDialog::LocalGameOverDialog(const LocalGameOverDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&LocalGameOverDialog::OnUIShowArgs);
}

void LocalGameOverDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<LocalGameOverDialog>();
}

void LocalGameOverDialog::Show(int reward, GameMode gameMode) {
  if (core::AdService* ads = core::AdService::Ins()) ads->ShowInter(core::AdsModule::LocalGameOver);
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the local result on");
    return;
  }
  // The arguments must keep the order and types of OnUIShowArgs: reward first, then mode.
  menu->Overlay({"UI/AlphaBGBlock", kUIName}, framework::MakeArgs(reward, gameMode));
}

void LocalGameOverDialog::Awake() {
  ComponentOf::Awake();
  runtime::OwnerToken me = Token();
  OnClickOf(
      restartBtn, [this] { OnRestart(); }, me);
  OnClickOf(
      nextBtn, [this] { OnNextClick(); }, me);
  OnClickOf(
      backBtn, [this] { OnBackClick(); }, me);
  OnClickOf(
      shareBtn, [this] { OnShareClick(); }, me);
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnCloseClick(); }, me);
  if (adBtn) adBtn->onClick.AddListener([this] { OnAdClick(); }, me);
}

// Puts back all that an earlier showing may have left: the count, the label, the ad button and a
// pending timer. The content stays hidden until Reveal, and Update does nothing while counting_ is
// false.
void LocalGameOverDialog::OnUIShowArgs(int shownReward, GameMode mode) {
  gameMode = mode;
  startReward = 0;
  reward = shownReward;
  finalReward = shownReward;
  timer = 0;
  counting_ = false;
  if (coinAddLabel) coinAddLabel->SetText("+0");
  SetActive(content, false);
  if (adBtn) framework::UiGrey::SetBtnDisableGrey(adBtn.get(), true);
  // A reveal still pending from an earlier showing would otherwise fire too, and start the count
  // before this showing's wait is over.
  if (revealTimer_) runtime::FrameLoop::Ins().Cancel(revealTimer_);
  revealTimer_ = runtime::FrameLoop::Ins().After(
      kRevealSeconds, [this] { Reveal(); }, Token());
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->ShowBanner("");
}

// Cancelling the timer keeps Reveal from running on a closed dialog, where it would play the sound
// and call the win or lose hook.
void LocalGameOverDialog::OnUIClose() {
  if (revealTimer_) runtime::FrameLoop::Ins().Cancel(revealTimer_);
  revealTimer_ = 0;
  counting_ = false;
  ComponentOf::OnUIClose();
}

bool LocalGameOverDialog::IsNextbtnShow() { return SolvedPuzzle(false); }

bool LocalGameOverDialog::IsBackBtnShow() { return SolvedPuzzle(true); }

void LocalGameOverDialog::Reveal() {
  // The timer has fired, so its id is dropped; OnUIClose and the next showing then have nothing to
  // cancel.
  revealTimer_ = 0;
  counting_ = true;
  timer = 0;
  if (watchAddCoinLabel)
    watchAddCoinLabel->SetText(LocalizedUtil::t(gameMode == GameMode::LocalEndGame
                                                    ? "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW_1"
                                                    : "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW"));
  const bool next = IsNextbtnShow();
  SetActive(shareBtn, false);
  // Restart and next exclude each other: a solved puzzle that did not come from a share offers the
  // next one, and any other result offers a restart. The flags must be set before ArrangeButtons,
  // which places only the active buttons.
  SetActive(restartBtn, !next);
  SetActive(nextBtn, next);
  SetActive(backBtn, IsBackBtnShow());
  ArrangeButtons();
  ShowBanners();
  // Called with false as well, so that the board's own button is hidden after a loss and does not
  // linger from an earlier win.
  if (const auto& show = LocalGameOverLinks::Ins().ShowNextLevel) show(next);
  // Shown only now, when buttons and banners are in place, so the previous result is not seen for
  // a moment.
  SetActive(content, true);
  core::ClientConfig* config = Config();
  const bool tv = config && config->TVMode;
  // Without a configuration the ad button stays hidden, as it does on television.
  if (adBtn) adBtn->gameObject().SetActive(config && config->SupportIAA && !tv);
  if (watchAddCoinLabel && tv) watchAddCoinLabel->gameObject().SetActive(false);
}

// The shown buttons of the bottom row stand side by side, centred.
void LocalGameOverDialog::ArrangeButtons() {
  std::vector<runtime::RectTransform*> shown;
  // The check reads each button's own flag, because the content around them is still hidden when
  // Reveal calls this.
  for (auto* b : {&restartBtn, &nextBtn, &backBtn})
    if (*b && (*b)->activeSelf()) shown.push_back(&(*b)->transform());
  constexpr float kStep = 280;
  // Centres are 280 apart around 0: one button stands at 0, two at -140 and 140, three at -280, 0
  // and 280. Only x changes; each button keeps its own height.
  float x = -kStep * static_cast<float>(shown.size() - 1) / 2;
  for (runtime::RectTransform* t : shown) {
    t->SetAnchoredPosition({x, t->anchoredPosition().y});
    x += kStep;
  }
}

void LocalGameOverDialog::ShowBanners() {
  // All five banners go off first, since the branches below only switch one on.
  for (auto* node : {&localWinNode, &localLoseNode, &redWinNode, &drawNode, &blackWinNode})
    SetActive(*node, false);
  CChess* chess = CChess::Ins();
  if (!chess) {
    Log::Warning("[Game] no game behind the local result");
    return;
  }
  const board::GameInfo& info = CChess::GameInfo;
  const GameMode mode = info.Mode;
  const int win = chess->WinSide;
  const bool draw = chess->Result == GameResult::Draw;
  // A draw is settled before the winner is looked at, so a side left in WinSide cannot turn it
  // into a win.
  const bool mine = !draw && win >= 0 && win == info.MySide;
  if (draw) {
    SetActive(drawNode, true);
  } else if (mode == GameMode::LocalAi || mode == GameMode::LocalEndGame ||
             mode == GameMode::DailyEndGame) {
    if (mine) SetActive(localWinNode, true);
    // With no winner set, neither the win nor the lose banner shows. Two players on one device get
    // a banner by colour instead, as there is no own side to congratulate. Other modes show no
    // banner, yet the sound and the hook below still run.
    if (win >= 0 && !mine) SetActive(localLoseNode, true);
  } else if (mode == GameMode::LocalPvp) {
    if (win == engine::SIDE_RED) SetActive(redWinNode, true);
    if (win == engine::SIDE_BLACK) SetActive(blackWinNode, true);
  }

  GameEventState* hooks = Hooks();
  if (draw) {
    board::CChessRes::PlaySound(chess->res.sfxDraw);
    if (hooks) hooks->draw();
  } else if (mine) {
    board::CChessRes::PlaySound(chess->res.sfxWin);
    if (hooks) hooks->win();
    if (mode == GameMode::LocalEndGame) {
      // The level as "chapter-level", so that the event tells the puzzles apart.
      auto* level = dynamic_cast<board::EndGameLevel*>(info.Record.get());
      // Chapter index 3 and level index 12 give "3-12"; a level without a chapter gets 0 in front,
      // and a record that is no puzzle gives "0-0".
      json::JObjectPtr param = json::JObject::New();
      param->Add("level", level ? std::to_string(level->Chapter() ? level->Chapter()->Index() : 0) +
                                      "-" + std::to_string(level->Index())
                                : std::string("0-0"));
      core::StatEvent::残局_胜利.Trigger(param);
    }
  } else {
    board::CChessRes::PlaySound(chess->res.sfxLose);
    if (hooks) hooks->lose();
  }
}

void LocalGameOverDialog::Update() {
  if (!counting_) return;
  timer += static_cast<float>(runtime::FrameLoop::Ins().DeltaTime());
  // The factor 2 ends the count after half a second. From 0 to 50, a timer of 0.25 gives t = 0.5
  // and shows 25; from 0.5 on, t stays at 1 and the label at 50.
  const float t = std::min(2 * timer, 1.0f);
  const int shown = static_cast<int>(static_cast<float>(startReward) +
                                     static_cast<float>(finalReward - startReward) * t);
  if (shown <= finalReward && coinAddLabel) {
    const std::string text = "+" + std::to_string(shown);
    // The count is not switched off at its end, so this comparison spares the label a rewrite in
    // every later frame.
    if (coinAddLabel->text() != text) coinAddLabel->SetText(text);
  }
}

void LocalGameOverDialog::OnAdClick() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Ads || !c->Ads->IsVideoReady("")) {
    core::PlayerLinks::ShowTip(LocalizedUtil::t("No_Video_See"));
    return;
  }
  if (GameEventState* hooks = Hooks()) hooks->over_ad();
  core::AdService* service = core::AdService::Ins();
  if (!service) return;
  runtime::OwnerToken me = Token();
  // The video can outlast the dialog. The token is tested before this is touched, so a late answer
  // to a destroyed dialog does nothing.
  service->ShowVideo(true, [this, me] {
    if (!me.expired()) OnVideoFinished();
  });
}

void LocalGameOverDialog::OnVideoFinished() {
  // The count goes on from the reward already shown. In a puzzle a reward of 10 and an
  // AdRewardCoin of 50 count from 10 to 60 and request 50; in other modes a reward of 20 counts
  // from 20 to 40 and requests 20. Only the added amount is requested, not the total.
  startReward = reward;
  int amount = reward;
  if (gameMode == GameMode::LocalEndGame) {
    core::ClientConfig* config = Config();
    amount = config ? config->AdRewardCoin : 0;
    reward = amount;
    finalReward = startReward + amount;
  } else {
    finalReward = 2 * reward;
  }
  core::Client* c = core::Client::Ins();
  if (c && c->Player) c->Player->GetAdCoinReward(amount, false, nullptr);
  timer = 0;
  counting_ = true;
  // OnUIShowArgs sets this back for the next showing, so the offer stands once per result.
  if (adBtn) framework::UiGrey::SetBtnDisableGrey(adBtn.get(), false);
  core::StatEvent::残局结算_观看视频.Trigger();
}

void LocalGameOverDialog::BackToBoard() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (menu && GameBoard::Group) menu->BackTo(GameBoard::Group.get(), true);
}

// The hook is looked up after Restart, so it reaches the object the board holds by then. The back
// and next buttons call theirs before they leave the dialog.
void LocalGameOverDialog::OnRestart() {
  BackToBoard();
  if (CChess* chess = CChess::Ins()) chess->Restart();
  if (GameEventState* hooks = Hooks()) hooks->over_restart();
}

void LocalGameOverDialog::OnBackClick() {
  if (GameEventState* hooks = Hooks()) hooks->over_close();
  BackToBoard();
}

void LocalGameOverDialog::OnCloseClick() { OnBackClick(); }

void LocalGameOverDialog::OnNextClick() {
  if (GameEventState* hooks = Hooks()) hooks->over_nextLevel();
  BackToBoard();
  // This copy keeps the current record alive while its successor is looked up and handed on.
  std::shared_ptr<board::CChessRecord> record = CChess::GameInfo.Record;
  auto* level = dynamic_cast<board::EndGameLevel*>(record.get());
  if (!level) {
    Log::Warning("[Game] the next level of a game that is no puzzle");
    return;
  }
  board::EndGameLevel* next = level->NextLevel();
  if (!next) {
    const auto& chapters = LocalGameOverLinks::Ins().ChapterGroup;
    framework::UIGroup* group = chapters ? chapters() : nullptr;
    framework::UIMod<>* menu = framework::AppStacks::Menu();
    if (group && menu)
      menu->BackTo(group, true);
    else
      Log::Warning("[Game] no chapter board to go back to after the chapter's last level");
    return;
  }
  // The next level shares the ownership of the current one, which keeps
  // their chapter alive.
  std::shared_ptr<board::CChessRecord> nextRecord(record, next);
  // The fade callback holds the record by value and does not use the dialog, so it may run after
  // the dialog has gone. The record is replaced before Restart, so the game restarts with the new
  // puzzle in GameInfo.
  framework::Black::FadeOutIn(kNextLevelFade, [nextRecord, next] {
    CChess::GameInfo.Record = nextRecord;
    next->StartSolve();
    if (const auto& changed = LocalGameOverLinks::Ins().LevelChanged) changed(*next);
    if (CChess* chess = CChess::Ins()) chess->Restart();
  });
}

// Acts for puzzles only, and only while the exit item is visible together with all its parents.
void LocalGameOverDialog::OnGiveUpClick() {
  if (gameMode != GameMode::LocalEndGame) return;
  const auto& exit = LocalGameOverLinks::Ins().ExitFocus;
  framework::FocusItem* item = exit ? exit() : nullptr;
  if (item && item->gameObject().activeInHierarchy()) item->HoldFirst();
}

// A reference added to the class needs a line here to reach the visitor.
void LocalGameOverDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("content", SlotFor(content));
  v.Reference("localWinNode", SlotFor(localWinNode));
  v.Reference("localLoseNode", SlotFor(localLoseNode));
  v.Reference("redWinNode", SlotFor(redWinNode));
  v.Reference("drawNode", SlotFor(drawNode));
  v.Reference("blackWinNode", SlotFor(blackWinNode));
  v.Reference("coinAddLabel", SlotFor(coinAddLabel));
  v.Reference("watchAddCoinLabel", SlotFor(watchAddCoinLabel));
  v.Reference("shareBtn", SlotFor(shareBtn));
  v.Reference("restartBtn", SlotFor(restartBtn));
  v.Reference("nextBtn", SlotFor(nextBtn));
  v.Reference("backBtn", SlotFor(backBtn));
  v.Reference("adBtn", SlotFor(adBtn));
  v.Reference("closeBtn", SlotFor(closeBtn));
}

}  // namespace xq::game
