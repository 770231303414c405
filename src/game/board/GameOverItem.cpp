/*
 * Turns the state of the live board's game into one localised sentence. Refresh reads the result,
 * the winner and the own side, Verdict picks the text key, and GetSideName fills in the loser
 * where the sentence names one.
 */
#include "game/board/GameOverItem.h"

#include "board/CChess.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

using engine::GameResult;
using framework::LocalizedUtil;

std::string GameOverItem::GetSideName(int side) {
  if (side == 0) return LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME");
  if (side == 1) return LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME_1");
  runtime::Log::Error(LocalizedUtil::t("GAME_OVER_ITEM_GET_SIDE_NAME_2") + std::to_string(side));
  return "";
}

std::string GameOverItem::Verdict(GameResult result, int winSide, int mySide) {
  auto loser = [&](const char* key) -> std::string {
    // Without a winner there is no losing side to name.
    if (winSide != 0 && winSide != 1) return "";
    // The sides are 0 and 1, so 1 - winSide is the loser: a win by side 0 names side 1.
    return LocalizedUtil::t(key, {GetSideName(1 - winSide)});
  };
  switch (result) {
    case GameResult::Mate:
      // Mate is told from the own side's view, while the endings below name the loser.
      return LocalizedUtil::t(winSide == mySide ? "GAME_OVER_ITEM_ON_ENABLE"
                                                : "GAME_OVER_ITEM_ON_ENABLE_1");
    case GameResult::Draw:
      return LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_5");
    case GameResult::Timeout:
      return loser("GAME_OVER_ITEM_ON_ENABLE_2");
    case GameResult::GiveUp:
      return loser("GAME_OVER_ITEM_ON_ENABLE_4");
    case GameResult::Leave:
      return loser("GAME_OVER_ITEM_ON_ENABLE_3");
    default:
      return "";
  }
}

void GameOverItem::Refresh() {
  if (!descLabel) return;
  board::CChess* chess = board::CChess::Ins();
  if (!chess) {
    // Clears the label, so a row shown without a board doesn't keep an earlier sentence.
    descLabel->SetText("");
    return;
  }
  descLabel->SetText(Verdict(chess->Result, chess->WinSide, chess->MyPlayer().Side));
}

void GameOverItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("descLabel", runtime::SlotFor(descLabel));
}

}  // namespace xq::game
