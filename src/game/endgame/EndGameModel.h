#pragma once

#include <functional>
#include <string>

#include "board/endgame/EndGameBook.h"
#include "core/links/BaseModel.h"
#include "engine/GameEnums.h"
#include "game/endgame/EndGameConfig.h"
#include "game/endgame/EndGameProxy.h"
#include "game/endgame/EndGameResultInfo.h"
#include "game/endgame/EndGameVo.h"

namespace xq::game {

// The endgame feature's module (the client's "EndGame"): the daily puzzle's
// query and the puzzle book of chapters. Init reads the config, wires the
// book to the client (the signed-in player's progress and its upload, the
// unlock request of this module's proxy, the item amounts of the bag) and
// registers the signed-in player as the owner of new game descriptions;
// then it calls done at once.
class EndGameModel : public core::BaseModel {
 public:
  EndGameModel();
  ~EndGameModel() override;

  void Init(const framework::JsonLiteDB& db, Done done) override;
  // Leaves new game descriptions without the signed-in player's record.
  void Destroy() override;

  EndGameVo& Vo() { return *vo_; }
  EndGameProxy& Proxy() { return *proxy_; }
  EndGameConfig& Config() { return *config_; }
  board::EndGameBook& Book() { return book_; }

  // Applies a reply's item amounts to the bag: one item object
  // {"id", "amount", "validTime"}, or an object whose members are item
  // objects. Anything else, and members that are no item object, are
  // refused with a logged reason.
  static void ApplyItems(const json::JToken& amounts);

  // Opens the daily result dialog.
  using ResultDialog = std::function<void(int reward, engine::GameMode mode, int winSide,
                                          float passTimeStamp, const EndGameResultInfo& info)>;
  // Opens the board on the daily puzzle's position.
  using DailyBoard = std::function<void(const std::string& fen)>;
  // The screens that show them register here; null drops the registration.
  static void SetResultDialog(ResultDialog dialog);
  static void SetDailyBoard(DailyBoard board);

  // The end of a daily attempt: opens the result dialog with the five values
  // unchanged, then reports a pass (winSide 0) to the analytics.
  void GameEnd(int reward, engine::GameMode gameMode, int winSide, float passTimeStamp,
               const EndGameResultInfo& resultInfo);
  // A granted start opens the board on the kept position; before any
  // position has arrived it opens nothing and logs why. True when opened.
  bool OpenDailyGame();

 private:
  EndGameVo* vo_;
  EndGameProxy* proxy_;
  EndGameConfig* config_;
  board::EndGameBook book_;
  bool meRegistered_ = false;
};

}  // namespace xq::game
