/*
 * Ties the endgame feature together. The constructor builds the value object, proxy and config and
 * passes their ownership to the base; Init then connects the puzzle book to the player's progress,
 * the unlock request and the bag. Screens register the result dialog and the daily board through
 * static setters, and GameEnd and OpenDailyGame call them later, so without a registration an
 * error is logged in place of the screen. OpenDailyGame also needs a position that a query reply
 * has already put in the value object.
 */
#include "game/endgame/EndGameModel.h"

#include <memory>
#include <utility>

#include "board/GameInfo.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "core/player/PlayerModule.h"
#include "game/endgame/EndGameUnlockServer.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::game {

using runtime::Log;

namespace {

// A function-local static is constructed on first use, so a screen can register at any point of
// start-up, even before a model exists.
EndGameModel::ResultDialog& ResultDialogSlot() {
  static EndGameModel::ResultDialog dialog;
  return dialog;
}

EndGameModel::DailyBoard& DailyBoardSlot() {
  static EndGameModel::DailyBoard board;
  return board;
}

// Looked up again at each call, since the client or its player module may be absent; callers have
// to test for null.
core::PlayerModule* Player() {
  core::Client* client = core::Client::Ins();
  return client ? client->Player : nullptr;
}

}  // namespace

EndGameModel::EndGameModel() {
  auto vo = std::make_unique<EndGameVo>();
  auto proxy = std::make_unique<EndGameProxy>(vo.get());
  auto config = std::make_unique<EndGameConfig>();
  // The raw pointers are taken before the moves below, which leave the local unique_ptrs empty.
  // These members own nothing.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

EndGameModel::~EndGameModel() {
  // Covers a model that is deleted without Destroy. After Destroy the flag is false, and a source
  // registered since then is left in place.
  if (meRegistered_) board::GameInfo::SetMeSource(nullptr);
}

void EndGameModel::Init(const framework::JsonLiteDB& db, Done done) {
  // The progress lives in the player record, which a login replaces.
  book_.SetProgressSource([]() -> json::JObjectPtr {
    core::PlayerModule* player = Player();
    return player ? player->UnlockedEndGame : nullptr;
  });
  book_.SetUploadProgress([](const json::JObject&) {
    // The book's argument is unused: the upload goes through the player module, whose
    // UnlockedEndGame is the very object the progress source hands to the book.
    if (core::PlayerModule* player = Player()) player->UploadEndGame();
  });
  book_.SetServer(std::make_shared<EndGameUnlockServer>(proxy_));
  book_.SetApplyItems(&EndGameModel::ApplyItems);
  // The lambda captures nothing and finds the player when it is called, so it follows a change of
  // login; with nobody signed in it yields an empty PlayerInfo.
  board::GameInfo::SetMeSource([]() -> board::PlayerInfo {
    core::PlayerModule* player = Player();
    if (!player || !player->Me()) return {};
    return *player->Me();
  });
  meRegistered_ = true;
  BaseModel::Init(db, std::move(done));
}

void EndGameModel::Destroy() {
  BaseModel::Destroy();
  if (meRegistered_) board::GameInfo::SetMeSource(nullptr);
  meRegistered_ = false;
}

void EndGameModel::ApplyItems(const json::JToken& amounts) {
  core::Client* client = core::Client::Ins();
  core::ItemModule* items = client ? client->Item : nullptr;
  if (!items) {
    Log::Error("[EndGame] no item module: item amounts not applied");
    return;
  }
  if (!amounts.IsObject()) {
    Log::Error("[EndGame] item amounts are not an object: " + amounts.ToString());
    return;
  }
  // A numeric "id" marks the single-item form: {"id":3,"amount":50} is applied as it stands.
  // {"a":{"id":3,"amount":50},"b":7} fails this test, so the loop applies a and logs b as ignored.
  if (amounts["id"]->IsNumber()) {
    items->SetAmount(amounts);
    return;
  }
  for (const json::JTokenPtr& item : *amounts.AsObject()) {
    if (!item->IsObject()) {
      Log::Error("[EndGame] item amount " + item->Name() + " is not an item object, ignored");
      continue;
    }
    items->SetAmount(*item);
  }
}

void EndGameModel::SetResultDialog(ResultDialog dialog) { ResultDialogSlot() = std::move(dialog); }

void EndGameModel::SetDailyBoard(DailyBoard board) { DailyBoardSlot() = std::move(board); }

void EndGameModel::GameEnd(int reward, engine::GameMode gameMode, int winSide, float passTimeStamp,
                           const EndGameResultInfo& resultInfo) {
  // An empty std::function tests false, so a dropped registration ends in the log line and not in
  // std::bad_function_call.
  if (const ResultDialog& dialog = ResultDialogSlot()) {
    dialog(reward, gameMode, winSide, passTimeStamp, resultInfo);
  } else {
    Log::Error("[EndGame] no daily result dialog to open");
  }
  if (winSide == 0) core::StatEvent::每日残局_挑战成功.Trigger();
}

// The position comes from the last accepted query, because the start reply itself brings only the
// fastest solver's name and time.
bool EndGameModel::OpenDailyGame() {
  if (vo_->Chessboard.empty()) {
    Log::Error("[EndGame] start granted before any daily position arrived: nothing opened");
    return false;
  }
  const DailyBoard& board = DailyBoardSlot();
  if (!board) {
    Log::Error("[EndGame] no board to open the daily puzzle on");
    return false;
  }
  board(vo_->Chessboard);
  return true;
}

}  // namespace xq::game
