/*
 * Settles an ended game: first the reward, then the result dialog. OnGameEnd reads the end push
 * for online and stall games, and handleReward finds the reward and passes it to a callback,
 * either at once or when a request answers. The callback runs OpenResult, which follows the choice
 * made by Route. Record views and daily snapshots stop in handleReward, so they open nothing. A
 * daily endgame is reported to the server first, and its result is handed on only after a readable
 * answer.
 */
#include "game/board/GameReward.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

#include "board/endgame/EndGameLevel.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/ItemInfo.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/ui/UIMod.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"

namespace xq::game {

using engine::GameMode;
using engine::GameResult;
using runtime::Log;

namespace {

// The granted item's change, or 0 for a failed request.
void AskLocalReward(const std::string& key, GameReward::Done done) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Player) {
    Log::Warning("[Game] no player module: the local reward " + key + " is 0");
    // The callback is what opens the result dialog, so it has to run even when there is nothing to
    // ask.
    done(true, 0);
    return;
  }
  c->Player->GetLocalGameReward(key, [done](bool ok, const core::ItemInfoPtr& item) {
    done(true, ok && item ? item->Change : 0);
  });
}

EndGameModel* ClientEndGameModel() {
  core::Client* c = core::Client::Ins();
  // The cast gives null for a missing module and for one of another class alike, so callers need
  // only one test.
  return c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
}

// The game is taken by value because the coroutine is suspended during the request, and a
// reference could outlive the caller's object.
runtime::Task<void> ReportDaily(EndedGame game, int reward) {
  EndGameModel* model = ClientEndGameModel();
  if (!model) {
    Log::Error("[EndGame] no endgame module: the daily attempt is not reported");
    co_return;
  }
  const bool won = game.Won();
  // One awaited request per branch: g++ 12 loses the reply's temporaries
  // when co_await stands inside a conditional expression.
  std::optional<framework::RPCResp> reply;
  if (won)
    reply.emplace(co_await model->Proxy().OnSuccess(game.day, game.passTicks));
  else
    reply.emplace(co_await model->Proxy().OnFail(game.day));
  const framework::RPCResp& resp = *reply;
  // A failed report has shown its tip; the board stays with the game ended.
  if (!resp.Success()) co_return;
  // Looked up again, as the client or its module may have changed while the request was awaited.
  model = ClientEndGameModel();
  if (!model) co_return;
  if (!resp.Ret) {
    Log::Error("[EndGame] the daily report's answer has no result");
    co_return;
  }
  EndGameResultInfo info;
  // Building the result info can throw on an unexpected answer; the report then ends with a log
  // entry and GameEnd isn't called.
  try {
    if (won)
      info = EndGameSuccessResultInfo(*resp.Ret);
    else
      info = EndGameFailResultInfo(*resp.Ret);
  } catch (const std::exception& e) {
    Log::Error(std::string("[EndGame] the daily report's answer is unreadable: ") + e.what());
    co_return;
  }
  // Dividing in double before narrowing keeps the fraction: 12500 ticks become 12.5.
  model->GameEnd(reward, GameMode::DailyEndGame, game.winSide,
                 static_cast<float>(static_cast<double>(game.passTicks) / 1000.0), info);
}

}  // namespace

EndPushLists EndPushLists::Read(const core::EventArgs& args, int ownSide) {
  EndPushLists out;
  if (args.empty()) return out;
  // The pointer form of any_cast gives null for an argument of another type instead of throwing,
  // so a malformed push falls through to the warnings below.
  const auto* score = std::any_cast<std::vector<int>>(&args[0]);
  const auto* coins =
      args.size() > 1 ? std::any_cast<std::vector<std::vector<int>>>(&args[1]) : nullptr;
  if (score) {
    for (size_t side = 0; side < 2 && side < score->size(); side++)
      out.scoreChange[side] = (*score)[side];
  }
  const bool sideOk = ownSide == 0 || ownSide == 1;
  if (!score || !sideOk || static_cast<int>(score->size()) <= ownSide)
    Log::Warning("[Game] the end push has no score change for side " + std::to_string(ownSide) +
                 ": 0");
  const std::vector<int>* own =
      coins && sideOk && static_cast<int>(coins->size()) > ownSide ? &(*coins)[ownSide] : nullptr;
  // A side's coin row holds the new total at index 0 and the reward at index 2. {500, 7, 20} gives
  // total 500 and reward 20, while {500} still gives the total but leaves the reward at its
  // default.
  if (!own || own->size() < 3) {
    Log::Warning("[Game] the end push has no coin change for side " + std::to_string(ownSide) +
                 ": reward 0");
    if (own && !own->empty()) out.coinTotal = (*own)[0];
    return out;
  }
  out.coinTotal = (*own)[0];
  out.reward = (*own)[2];
  return out;
}

float GameReward::DelayFor(GameResult result) {
  return result == GameResult::Mate || result == GameResult::Timeout ? 1.0f : 0.3f;
}

// A true return means that done has run or was handed to a request; on false it is not called.
bool GameReward::handleReward(const EndedGame& game, const EndPushLists& lists, Done done) {
  // An empty callback is replaced, so the cases below can call it without a test.
  if (!done) done = [](bool, int) {};
  switch (game.gameInfo.Mode) {
    case GameMode::ViewRecord:
    case GameMode::DailyEndGameSnapShot:
      return false;
    case GameMode::LocalAi:
      AskLocalReward(game.Won() ? "LocalAiWin" : "LocalAiLose", std::move(done));
      return true;
    case GameMode::LocalPvp:
      done(true, 0);
      return true;
    case GameMode::LocalEndGame: {
      // Win() changes the level's progress as well as answering, so it stands last in the
      // condition: a lost game stops at Won() and leaves the progress alone.
      auto* level = dynamic_cast<board::EndGameLevel*>(game.gameInfo.Record.get());
      // Only a first solve advances the progress and earns the reward.
      if (level && game.Won() && level->Win()) {
        AskLocalReward("LocalEndGameWin", std::move(done));
      } else {
        done(true, 0);
      }
      return true;
    }
    case GameMode::DailyEndGame: {
      core::Client* c = core::Client::Ins();
      const core::SystemModule* sys = c ? c->System : nullptr;
      // Both amounts are already held by the system module, so no request is needed here; the
      // report to the server follows in OpenResult.
      done(true, !sys ? 0 : game.Won() ? sys->DailyEndGameWin : sys->DailyEndGameLose);
      return true;
    }
    case GameMode::OnlinePvp:
    case GameMode::StallGame: {
      core::Client* c = core::Client::Ins();
      const auto& me = c && c->Player ? c->Player->Me() : nullptr;
      // The balance is set to the pushed total, not raised by the reward, and stays as it is when
      // the push had no total.
      if (lists.coinTotal && me && me->Coin) me->Coin->SetAmount(*lists.coinTotal);
      done(true, lists.reward);
      return true;
    }
  }
  return false;
}

ResultRoute GameReward::Route(const EndedGame& game, const std::vector<int>& scoreChange) {
  ResultRoute r;
  switch (game.gameInfo.Mode) {
    case GameMode::LocalAi:
    case GameMode::LocalPvp:
    case GameMode::LocalEndGame:
      r.dialog = ResultDialogKind::Local;
      break;
    case GameMode::DailyEndGame:
      r.dialog = ResultDialogKind::Daily;
      break;
    case GameMode::OnlinePvp: {
      r.delay = DelayFor(game.result);
      // Without desk info the game counts as an ordinary online one.
      const bool season =
          game.deskInfo && game.deskInfo->mode == engine::OnlineGameMode::SeasonMatch;
      r.dialog = season ? ResultDialogKind::SeasonMatch : ResultDialogKind::Online;
      r.scoreChange = scoreChange;
      break;
    }
    case GameMode::StallGame:
      r.delay = DelayFor(game.result);
      r.dialog = ResultDialogKind::Online;
      r.stallEnd = true;
      // A stall game shows no score change, whatever the push held.
      r.scoreChange = {0, 0};
      break;
    case GameMode::ViewRecord:
    case GameMode::DailyEndGameSnapShot:
      break;
  }
  return r;
}

void GameReward::OpenResult(const EndedGame& game, int reward,
                            const std::vector<int>& scoreChange) {
  const ResultRoute route = Route(game, scoreChange);
  if (route.dialog == ResultDialogKind::None) return;
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  // Goes back to the board's group before any result is opened on top of it.
  if (menu && GameBoard::Group) menu->BackTo(GameBoard::Group.get(), true);
  switch (route.dialog) {
    case ResultDialogKind::None:
      break;
    case ResultDialogKind::Local:
      LocalGameOverDialog::Show(reward, game.gameInfo.Mode);
      break;
    case ResultDialogKind::Daily:
      // The report runs on its own: OpenResult returns without waiting, and ReportDaily calls
      // GameEnd once the answer is in.
      runtime::Spawn(ReportDaily(game, reward));
      break;
    case ResultDialogKind::SeasonMatch:
      if (RankMatchOverShow)
        RankMatchOverShow(route.scoreChange, route.delay, game.gameInfo, game.deskInfo);
      else
        Log::Warning("[Game] no season-match result dialog to open");
      break;
    case ResultDialogKind::Online:
      // Set before the call below, so the dialog receives a desk that is already in its end state.
      if (route.stallEnd && game.deskInfo) game.deskInfo->state = engine::GameState::End;
      if (OnlineGameOverShow)
        OnlineGameOverShow(route.scoreChange, reward, route.delay, game.gameInfo, game.deskInfo);
      else
        Log::Warning("[Game] no online result dialog to open");
      break;
  }
}

void GameReward::OnGameEnd(const EndedGame& game, const core::EventArgs& args) {
  const GameMode mode = game.gameInfo.Mode;
  const bool desk = mode == GameMode::OnlinePvp || mode == GameMode::StallGame;
  // Other modes skip the read, which would otherwise log warnings about a push they don't have.
  EndPushLists lists = desk ? EndPushLists::Read(args, game.mySide) : EndPushLists{};
  // The game and the scores are captured by copy, since a reward request may answer after this
  // method has returned.
  handleReward(game, lists, [game, score = lists.scoreChange](bool, int reward) {
    OpenResult(game, reward, score);
  });
}

}  // namespace xq::game
