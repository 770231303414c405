#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/CChessBoard.h"
#include "board/CChessPiece.h"
#include "board/CChessRes.h"
#include "board/GameInfo.h"
#include "core/items/ItemInfo.h"
#include "core/links/ClientEvent.h"
#include "engine/CChessPosition.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

class EndGameModel;
class EndGameVo;

// What the daily endgame's panel and result dialog read of the client
// around them. Each entry is optional; empty, the live client answers.
struct DailyEndGameSeams {
  // The endgame module.
  std::function<EndGameModel*()> Model;
  // Whether the player is VIP (no VIP module: not VIP).
  std::function<bool()> IsVip;
  // The player's coin entry (none: no coins).
  std::function<core::ItemInfoPtr()> Coins;
  // The player's region text ("全国" when none is set).
  std::function<std::string()> Region;
  // Opens the game board on a game (empty: GameBoard::Show).
  std::function<void(const board::GameInfo&)> OpenBoard;

  static DailyEndGameSeams& Ins() {
    static DailyEndGameSeams seams;
    return seams;
  }
  static void Reset() { Ins() = DailyEndGameSeams{}; }

  static EndGameModel* CurrentModel();
  static bool Vip();
  static core::ItemInfoPtr CoinItem();
  static int CoinAmount();
  static std::string PlayerRegion();
  static void Open(const board::GameInfo& info);
};

// A board that only shows a position: one piece object per occupied square,
// made from the template under PieceRoot.
class EndGamePreviewChess final : public runtime::ComponentOf<EndGamePreviewChess> {
 public:
  static constexpr const char* kTypeName = "EndGamePreviewChess";

  engine::CChessPosition Pos;
  std::map<int, runtime::Ref<board::CChessPiece>> PieceMap;
  runtime::Ref<runtime::GameObject> PieceRoot;
  runtime::Ref<board::CChessPiece> piece;
  runtime::Ref<board::CChessBoard> Board;
  board::CChessRes res;

  // Replaces the pieces shown with those of the position; the move list is
  // not shown.
  void FromFEN(const std::string& fen, const std::vector<int>& mvList);

  void Fields(runtime::FieldVisitor& v) override;
};

// The daily endgame's entry panel on the chapter board: the day's position,
// the attempts left, the date, the pass figures and the start button, which
// asks the server for an attempt (or offers to buy more) and opens the board
// once the server grants it.
class DailyEndGame final : public runtime::ComponentOf<DailyEndGame> {
 public:
  static constexpr const char* kTypeName = "DailyEndGame";

  EndGameVo* endGameInfo = nullptr;
  // The last position received, kept across refreshes.
  std::string fen;
  EndGameModel* model = nullptr;

  runtime::Ref<runtime::Text> challengeTimes;
  runtime::Ref<runtime::Text> date;
  runtime::Ref<runtime::Text> detail1;
  runtime::Ref<runtime::Text> detail2;
  runtime::Ref<EndGamePreviewChess> preview;
  runtime::Ref<runtime::Button> startBtn;

  // Loads the panel's data: called by the chapter board when it shows and
  // when it comes back to the top.
  void SetData();
  // Asks for the day's data and fills the panel whatever the answer.
  runtime::Task<void> RefreshInfo();
  void RefreshInfoEvent(const core::ClientEvent& event, const core::EventArgs& args);
  // The granted start: opens the board on the kept position.
  void Refresh(const core::ClientEvent& event, const core::EventArgs& args);
  void EnterGame();
  // Fills the texts and the preview from the module's value object.
  void Fill();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  runtime::Task<void> StartAttempt(int day);
  core::ListenerHandle startListener_ = 0;
  core::ListenerHandle refreshListener_ = 0;
};

}  // namespace xq::game
