/*
 * Shows how a daily endgame attempt ended and offers to retry it or go back. Register hands Show
 * to EndGameModel; Show stops the stopwatch, asks for an ad and puts the dialog on the menu stack
 * with its arguments. OnUIShowArgs stores these before SetInfo fills the texts, credits the coins
 * of a first pass and hides the content until Reveal runs on a timer. Reveal plays the sound and
 * copies the board's pieces into the dialog. Links() holds one shared set of hooks through which
 * the dialog reaches the surrounding screens.
 */
#include "game/daily/DailyEndGameOverDialog.h"

#include <string>
#include <type_traits>

#include "board/CChess.h"
#include "board/CChessRes.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/board/GameBoard.h"
#include "game/daily/DailyEndGame.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using engine::GameMode;
using framework::LocalizedUtil;
using runtime::Log;

DailyEndGameOverDialog::DailyEndGameOverDialog() {
  SetShowArgsHandler(&DailyEndGameOverDialog::OnUIShowArgs);
}

// Only the base is copied: the other members, references included, start at their defaults, and
// the handler is set anew on this object.
DailyEndGameOverDialog::DailyEndGameOverDialog(const DailyEndGameOverDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&DailyEndGameOverDialog::OnUIShowArgs);
}

void DailyEndGameOverDialog::Register() {
  // The typed null pointer only carries the type into the lambda and is never dereferenced. The
  // name check lets Register run more than once.
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<DailyEndGameOverDialog*>(nullptr));
  once(static_cast<DailyEndGame*>(nullptr));
  once(static_cast<EndGamePreviewChess*>(nullptr));
  EndGameModel::SetResultDialog(&DailyEndGameOverDialog::Show);
  // The game board's stopwatch and daily restart, unless set already.
  Hooks& links = Links();
  if (!links.StopStopwatch) links.StopStopwatch = &GameBoard::StopStopwatch;
  if (!links.Restart)
    links.Restart = [] {
      // The board is looked up at each restart, not captured, so the hook holds no pointer to an
      // old board; without a board the click does nothing.
      if (GameBoard* board = GameBoard::Ins()) board->OnRestartClick();
    };
}

void DailyEndGameOverDialog::Show(int reward, GameMode gameMode, int winSide, float passTimeStamp,
                                  const EndGameResultInfo& resultInfo) {
  // The stopwatch and ad calls come before the stack check, so they happen even when the dialog
  // cannot be shown.
  if (Links().StopStopwatch) {
    Links().StopStopwatch();
  } else {
    Log::Info("[EndGame] no game board stopwatch to stop");
  }
  if (core::AdService* ads = core::AdService::Ins()) ads->ShowInter("DailyEndGameOver");
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the daily result on");
    return;
  }
  // The values must keep the order and types of OnUIShowArgs' parameters, which receive them.
  menu->Overlay({"UI/AlphaBG", kUIName},
                framework::MakeArgs(reward, gameMode, winSide, passTimeStamp, resultInfo));
}

void DailyEndGameOverDialog::Awake() {
  ComponentOf::Awake();
  if (restartBtn) restartBtn->onClick.AddListener([this] { OnRestart(); }, Token());
  if (backBtn) backBtn->onClick.AddListener([this] { OnCloseClick(); }, Token());
}

void DailyEndGameOverDialog::OnUIShowArgs(int rewardArg, GameMode mode, int side, float duration,
                                          EndGameResultInfo resultInfo) {
  // SetInfo reads reward, winSide and passTimeStamp from the fields, so they must be set first.
  reward = rewardArg;
  gameMode = mode;
  winSide = side;
  passTimeStamp = duration;
  SetInfo(resultInfo);
}

void DailyEndGameOverDialog::SetInfo(const EndGameResultInfo& resultInfo) {
  // Only the alternative the variant holds is copied; the other field keeps what it had. The
  // branch below follows winSide, not the variant, so callers must pair side 0 with a success
  // result and other sides with a failure result.
  if (auto* pass = std::get_if<EndGameSuccessResultInfo>(&resultInfo)) successResultInfo = *pass;
  if (auto* fail = std::get_if<EndGameFailResultInfo>(&resultInfo)) failResultInfo = *fail;
  EndGameModel* model = DailyEndGameSeams::CurrentModel();
  endGameInfo = model ? &model->Vo() : nullptr;
  if (winSide == 0) {
    if (successResultInfo.FirstToday) {
      if (rewardLabel) {
        rewardLabel->SetText("+" + std::to_string(reward));
        rewardLabel->gameObject().SetActive(true);
      }
      if (rewardInfo) rewardInfo->SetActive(true);
      // The coins are credited while the texts are filled, so SetInfo must run once per result: a
      // second call with the same first pass would add them again.
      if (core::ItemInfoPtr coin = DailyEndGameSeams::CoinItem()) coin->ChangeAmount(reward);
    } else {
      if (rewardLabel) rewardLabel->gameObject().SetActive(false);
      if (rewardInfo) rewardInfo->SetActive(false);
    }
    if (remainTimes) remainTimes->SetActive(false);
    if (restartBtn) restartBtn->gameObject().SetActive(false);
    // The field counts thousands of ticks, so 10,000 of them are one second. An attempt of 45.9 s
    // arrives as 459,000, gives 45.9 and is cut, not rounded, to "45".
    if (timeLabel) timeLabel->SetText(std::to_string(static_cast<int64_t>(passTimeStamp / 10000)));
    if (winLabel)
      winLabel->SetText(LocalizedUtil::t(
          "DailyEndGame_Rank",
          {DailyEndGameSeams::PlayerRegion(), successResultInfo.Rank, successResultInfo.Pct}));
  } else {
    // A drawn attempt is a failure to the server, so it reads as one.
    reward = 0;
    if (rewardLabel) rewardLabel->SetText("+0");
    if (rewardInfo) rewardInfo->SetActive(false);
    if (LoseLabel1)
      LoseLabel1->SetText(LocalizedUtil::t("GameEnd_ChessFriend_Pass", {failResultInfo.Pct}));
    if (LoseLabel2)
      LoseLabel2->SetText(LocalizedUtil::t("GameEnd_Friend_Pass", {failResultInfo.PassCount}));
    if (remainTimes) remainTimes->SetActive(true);
    if (restartBtn) restartBtn->gameObject().SetActive(true);
    if (times) {
      if (DailyEndGameSeams::Vip()) {
        times->SetText(LocalizedUtil::t("DAILYENDGAMEOVERDIALOG_SETINFO"));
      } else {
        // With DailyTotal 3 and DailyTimes 1 the text gets 2 and 3; without a model it gets 0 and
        // 0.
        const int total = endGameInfo ? endGameInfo->DailyTotal : 0;
        const int used = endGameInfo ? endGameInfo->DailyTimes : 0;
        times->SetText(LocalizedUtil::t("DailyEndGame_GameOver_Times", {total - used, total}));
      }
    }
  }
  if (content) content->SetActive(false);
  runtime::FrameLoop::Ins().After(
      kRevealSeconds, [this] { Reveal(); }, Token());
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->ShowBanner("");
}

void DailyEndGameOverDialog::Reveal() {
  if (restartBtn) restartBtn->gameObject().SetActive(true);
  if (backBtn) backBtn->gameObject().SetActive(true);
  const board::GameInfo& game = board::CChess::GameInfo;
  const GameMode mode = game.Mode;
  const bool local =
      mode == GameMode::LocalAi || mode == GameMode::LocalEndGame || mode == GameMode::DailyEndGame;
  const int mySide = game.MySide;
  // Sides are numbered 0 and 1, so this is the other one. A draw's -1 equals neither, which leaves
  // both banners off.
  const int opponent = 1 - mySide;
  if (localWinNode) localWinNode->SetActive(local && winSide == mySide);
  if (localLoseNode) localLoseNode->SetActive(local && winSide == opponent);
  // The endgame's event state does nothing on a win, loss or draw, so only
  // the sound is played here.
  board::CChess* chess = board::CChess::Ins();
  // The live board decides the sound when there is one; otherwise the stored winSide does, with a
  // negative side read as a draw.
  const board::CChessRes res = chess ? chess->res : board::CChessRes();
  const bool draw = chess ? chess->Result == engine::GameResult::Draw : winSide < 0;
  const int winner = chess ? chess->WinSide : winSide;
  if (draw) {
    board::CChessRes::PlaySound(res.sfxDraw);
  } else {
    board::CChessRes::PlaySound(winner == mySide ? res.sfxWin : res.sfxLose);
  }
  // The content is shown before the pieces are looked for, so a missing layer or slot costs only
  // the picture, not the result.
  if (content) content->SetActive(true);
  runtime::GameObject* layer = nullptr;
  if (Links().PieceLayer) {
    layer = Links().PieceLayer();
  } else if (chess && chess->PieceRoot) {
    layer = chess->PieceRoot.get();
  }
  runtime::RectTransform* slot = transform().Find(kPieceSlot);
  if (!layer || !slot) {
    Log::Warning("[EndGame] no final position to show in the daily result");
    return;
  }
  // The board keeps its own layer; the copy gets a fresh position and scale because it starts with
  // those of the source.
  runtime::GameObject* copy = runtime::GameObject::Instantiate(*layer, &slot->gameObject());
  copy->transform().SetAnchoredPosition({0, 0});
  copy->transform().SetLocalScale(runtime::Vector3::one());
  copy->SetActive(true);
}

void DailyEndGameOverDialog::OnRestart() {
  if (Links().Restart) {
    Links().Restart();
  } else {
    Log::Warning("[EndGame] the game board offers no daily restart yet");
  }
}

void DailyEndGameOverDialog::OnCloseClick() {
  // A set hook takes over the closing entirely, so it must also remove this dialog; Back runs only
  // without one.
  if (Links().BackToChapters) {
    Links().BackToChapters();
    return;
  }
  Log::Warning("[EndGame] no chapter board to return to: the dialog closes");
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

void DailyEndGameOverDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("content", runtime::SlotFor(content));
  v.Reference("localWinNode", runtime::SlotFor(localWinNode));
  v.Reference("localLoseNode", runtime::SlotFor(localLoseNode));
  v.Reference("restartBtn", runtime::SlotFor(restartBtn));
  v.Reference("backBtn", runtime::SlotFor(backBtn));
  v.Reference("rewardInfo", runtime::SlotFor(rewardInfo));
  v.Reference("remainTimes", runtime::SlotFor(remainTimes));
  v.Reference("timeLabel", runtime::SlotFor(timeLabel));
  v.Reference("rewardLabel", runtime::SlotFor(rewardLabel));
  v.Reference("winLabel", runtime::SlotFor(winLabel));
  v.Reference("LoseLabel1", runtime::SlotFor(LoseLabel1));
  v.Reference("LoseLabel2", runtime::SlotFor(LoseLabel2));
  v.Reference("times", runtime::SlotFor(times));
}

}  // namespace xq::game
