/*
 * Reads the client for the daily endgame, draws its preview position and runs its entry panel.
 * Showing the panel or a refresh event queries the endgame module, then fills the texts and the
 * preview from the module's value object. Pressing start only sends a request, or offers to buy
 * attempts; the board opens later, when the start event comes back. The module's value object is
 * shared by pointer, while the last position received is copied and kept, so an answer without a
 * position doesn't blank the panel.
 */
#include "game/daily/DailyEndGame.h"

#include <ctime>
#include <memory>

#include "board/CChess.h"
#include "board/CChessRecord.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/client/SystemModule.h"
#include "core/links/IVipModel.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "engine/CChessUtil.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/GameBoard.h"
#include "game/daily/EndGameRankItems.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"

namespace xq::game {

using core::EventManager;
using framework::LocalizedUtil;
using runtime::Log;

// --- what the panel reads of the client

EndGameModel* DailyEndGameSeams::CurrentModel() {
  return Ins().Model ? Ins().Model() : ClientEndGame();
}

// An installed override answers alone, even with false. Otherwise a missing client or VIP module
// counts as not VIP.
bool DailyEndGameSeams::Vip() {
  if (Ins().IsVip) return Ins().IsVip();
  core::Client* c = core::Client::Ins();
  return c && c->VIP && c->VIP->IsVip();
}

// Null when the client, the player module or the player's own info is missing, which CoinAmount
// turns into 0.
core::ItemInfoPtr DailyEndGameSeams::CoinItem() {
  if (Ins().Coins) return Ins().Coins();
  core::Client* c = core::Client::Ins();
  const auto& me = c && c->Player ? c->Player->Me() : nullptr;
  return me ? me->Coin : nullptr;
}

int DailyEndGameSeams::CoinAmount() {
  core::ItemInfoPtr coin = CoinItem();
  return coin ? coin->Amount() : 0;
}

std::string DailyEndGameSeams::PlayerRegion() {
  if (Ins().Region) return Ins().Region();
  core::Client* c = core::Client::Ins();
  return c && c->Player ? c->Player->Local() : std::string(core::PlayerModule::kNoLocal);
}

void DailyEndGameSeams::Open(const board::GameInfo& info) {
  if (Ins().OpenBoard) {
    Ins().OpenBoard(info);
  } else {
    GameBoard::Show(info);
  }
}

// --- preview board

void EndGamePreviewChess::FromFEN(const std::string& text, const std::vector<int>&) {
  // Starts from a fresh position, so nothing of the one shown before carries over into the parse.
  Pos = engine::CChessPosition();
  Pos.ParseFen(text);
  if (PieceRoot) {
    runtime::RectTransform& root = PieceRoot->transform();
    // Runs from the last child down because DestroyImmediate shortens the child list at once;
    // going upward would skip every second child.
    for (int i = root.childCount() - 1; i >= 0; --i)
      runtime::GameObject::DestroyImmediate(&root.GetChild(i)->gameObject());
  }
  // Dropped together with the pieces just destroyed, and before the check below, so an early
  // return leaves no entries for them.
  PieceMap.clear();
  if (!PieceRoot || !piece) {
    Log::Error("[EndGame] preview board without its piece root or piece template");
    return;
  }
  // The position is indexed by 256 squares, of which only those passing IN_BOARD are on the board;
  // a piece code of 0 or less means there is nothing to draw.
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = Pos.squares(sq);
    if (!engine::CChessUtil::IN_BOARD(sq) || pc <= 0) continue;
    auto* copy = runtime::GameObject::Instantiate(*piece, PieceRoot.get());
    const runtime::Vector2 at = Board ? Board->SqToPos(sq) : runtime::Vector2{};
    copy->transform().SetLocalPosition({at.x, at.y, 0});
    copy->transform().SetLocalScale(runtime::Vector3::one());
    copy->SetPiece(pc, sq, res.PieceAtlas());
    // A preview is looked at, not played.
    if (copy->Image) copy->Image->SetRaycastTarget(false);
    PieceMap[sq] = runtime::Ref<board::CChessPiece>(copy);
    // Activated last, so a copy of an inactive template shows too, with its place and picture
    // already set.
    copy->gameObject().SetActive(true);
  }
}

void EndGamePreviewChess::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("PieceRoot", runtime::SlotFor(PieceRoot));
  v.Reference("piece", runtime::SlotFor(piece));
  v.Reference("Board", runtime::SlotFor(Board));
  v.String("pieceAtlas", res._pieceAtlas);
}

// --- entry panel

void DailyEndGame::Awake() {
  ComponentOf::Awake();
  if (startBtn) startBtn->onClick.AddListener([this] { EnterGame(); }, Token());
}

// Listens only while enabled. The handles are kept because OnDisable needs them to remove exactly
// these two listeners.
void DailyEndGame::OnEnable() {
  ComponentOf::OnEnable();
  startListener_ = EventManager::EndGame_OnStartGameEvent.Register(
      [this](const core::ClientEvent& e, const core::EventArgs& a) { Refresh(e, a); }, Token());
  refreshListener_ = EventManager::EndGame_OnRefreshInfoEvent.Register(
      [this](const core::ClientEvent& e, const core::EventArgs& a) { RefreshInfoEvent(e, a); },
      Token());
}

void DailyEndGame::OnDisable() {
  // Covered by the game board, the panel must not open a second board for a
  // restart there, nor refresh itself for a purchase there.
  EventManager::EndGame_OnStartGameEvent.Remove(startListener_);
  EventManager::EndGame_OnRefreshInfoEvent.Remove(refreshListener_);
  startListener_ = refreshListener_ = 0;
  ComponentOf::OnDisable();
}

// Fetches the module anew each time, unlike the other methods, which do so only when they hold
// none. The shared game info is put in snapshot mode before the refresh is started.
void DailyEndGame::SetData() {
  model = DailyEndGameSeams::CurrentModel();
  board::GameInfo snapshot;
  snapshot.Mode = engine::GameMode::DailyEndGameSnapShot;
  board::CChess::GameInfo = snapshot;
  RefreshInfoEvent(EventManager::EndGame_OnRefreshInfoEvent, {});
}

void DailyEndGame::RefreshInfoEvent(const core::ClientEvent&, const core::EventArgs&) {
  runtime::Spawn(RefreshInfo(), Token());
}

runtime::Task<void> DailyEndGame::RefreshInfo() {
  if (!model) model = DailyEndGameSeams::CurrentModel();
  if (!model) {
    Log::Error("[EndGame] no endgame module: the daily panel stays as it is");
    co_return;
  }
  co_await model->Proxy().OnQuery();
  Fill();
}

// Works on what the module holds now, so it can run after any query. Without a position, new or
// kept, it returns before touching any text.
void DailyEndGame::Fill() {
  if (!model) return;
  // Points at the module's own object, not a copy: a change made through it is seen by EnterGame's
  // limit check.
  endGameInfo = &model->Vo();
  const EndGameVo& vo = *endGameInfo;
  if (!vo.Chessboard.empty()) fen = vo.Chessboard;
  if (fen.empty()) {
    Log::Error("[EndGame] no daily position received yet: the panel keeps its content");
    return;
  }
  if (preview) preview->FromFEN(fen, vo.MoveList);
  if (challengeTimes) {
    if (DailyEndGameSeams::Vip()) {
      challengeTimes->SetText(LocalizedUtil::t("BattleTimes") +
                              LocalizedUtil::t("UI_DAILYENDGAME_REFRESH"));
    } else {
      // Shows attempts left, not used: with a total of 3 and 1 used, the numbers read 2/3.
      challengeTimes->SetText("(" + LocalizedUtil::t("BattleTimes") + ":" +
                              std::to_string(vo.DailyTotal - vo.DailyTimes) + "/" +
                              std::to_string(vo.DailyTotal) + ")");
    }
  }
  if (date) {
    const std::time_t now = static_cast<std::time_t>(framework::TimeUtil::Timestamp());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 give 2000/1. Month and day aren't
    // padded with zeros.
    date->SetText(std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) +
                  "/" + std::to_string(local.tm_mday));
  }
  if (detail1)
    detail1->SetText(LocalizedUtil::t("DailyEndGame_Pass", {vo.JoinCount, vo.PassRate()}));
  if (detail2)
    detail2->SetText(LocalizedUtil::t("DailyEndGame_Pass_Location",
                                      {DailyEndGameSeams::PlayerRegion(), vo.LocalPass}));
}

void DailyEndGame::EnterGame() {
  if (!model) model = DailyEndGameSeams::CurrentModel();
  if (!model) {
    Log::Error("[EndGame] no endgame module: the daily attempt is not asked");
    return;
  }
  const EndGameVo& vo = model->Vo();
  // The limit holds for non-VIP players only: with 3 of 3 used they get the purchase offer, while
  // a VIP goes straight on to the request.
  if (vo.DailyTimes >= vo.DailyTotal && !DailyEndGameSeams::Vip()) {
    core::Client* c = core::Client::Ins();
    const core::SystemModule defaults;
    const core::SystemModule& sys = c && c->System ? *c->System : defaults;
    const int count = sys.EndGameBuyTimes;
    // The price is for the whole bundle: 3 attempts at 10 coins each cost 30.
    const int price = sys.EndGameTicketPrice * count;
    EndGameModel* m = model;
    runtime::OwnerToken me = Token();
    framework::CommonDialog::Confirm(
        LocalizedUtil::t("Times_NotEnough"),
        LocalizedUtil::t("EndGame_Buy_BattleTimes", {price, count}),
        [m, price, me] {
          // The dialog can outlive the panel, so the token is checked before anything else. The
          // callback captures the module and the price by value for the same reason.
          if (me.expired()) return;
          // Coins are read on confirming, not when the dialog opens, since the balance may have
          // changed in between.
          if (DailyEndGameSeams::CoinAmount() < price) {
            framework::CommonTip::Show(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
            return;
          }
          runtime::Spawn(m->Proxy().OnBuyTimes(), me);
        },
        nullptr);
    return;
  }
  // Opens no board itself: the granted start arrives as EndGame_OnStartGameEvent and is handled in
  // Refresh.
  runtime::Spawn(StartAttempt(vo.Day), Token());
}

runtime::Task<void> DailyEndGame::StartAttempt(int day) {
  co_await model->Proxy().OnStartGame(day);
  core::StatEvent::每日残局_进入.Trigger();
}

void DailyEndGame::Refresh(const core::ClientEvent&, const core::EventArgs&) {
  if (!model) model = DailyEndGameSeams::CurrentModel();
  if (!model) return;
  runtime::Spawn(RefreshInfo(), Token());
  endGameInfo = &model->Vo();
  endGameInfo->DailyTimes += 1;
  // A start granted before any position arrived would open the standard
  // opening as the puzzle.
  if (fen.empty() && !endGameInfo->Chessboard.empty()) fen = endGameInfo->Chessboard;
  if (fen.empty()) {
    Log::Error("[EndGame] start granted before any daily position arrived: nothing opened");
    return;
  }
  auto record = std::make_shared<board::CChessRecord>(fen, endGameInfo->MoveList,
                                                      engine::GameResult::Mate, engine::SIDE_RED);
  DailyEndGameSeams::Open(board::GameInfo::DailyEndGame(std::move(record), false));
}

// Lists only the scene references; the kept position, the module and its value object are filled
// in at run time.
void DailyEndGame::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("challengeTimes", runtime::SlotFor(challengeTimes));
  v.Reference("date", runtime::SlotFor(date));
  v.Reference("detail1", runtime::SlotFor(detail1));
  v.Reference("detail2", runtime::SlotFor(detail2));
  v.Reference("preview", runtime::SlotFor(preview));
  v.Reference("startBtn", runtime::SlotFor(startBtn));
}

}  // namespace xq::game
