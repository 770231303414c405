#pragma once

#include "board/endgame/EndGameBook.h"
#include "core/links/BaseModel.h"
#include "game/endgame/EndGameConfig.h"
#include "game/endgame/EndGameProxy.h"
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

 private:
  EndGameVo* vo_;
  EndGameProxy* proxy_;
  EndGameConfig* config_;
  board::EndGameBook book_;
  bool meRegistered_ = false;
};

}  // namespace xq::game
