/*
 * Decides whether the game is over in the current position. CheckResult tests mate first, then a
 * lack of attacking pieces or the capture-free limit, and last asks CheckRep about repetition; the
 * first rule that applies gives the result.
 */
#include "engine/GameVerdict.h"

#include <string>

#include "runtime/core/Log.h"

namespace xq::engine {

namespace {

using runtime::Log;

constexpr int kPliesWithoutCapture = 100;

bool HasAttackers(const CChessPosition& pos) {
  for (int sq = 0; sq < 256; ++sq) {
    int pc = pos.squares(sq);
    if (pc != 0 && (pc & 7) > CChessDef::PIECE_BISHOP) return true;
  }
  return false;
}

bool MoveLimitReached(const CChessPosition& pos) {
  int n = pos.listSize();
  // The loop reads the last 100 entries but 101 are required, so entry 0 is left out: with n = 101
  // it covers entries 1 to 100.
  if (n < kPliesWithoutCapture + 1) return false;
  for (int i = n - kPliesWithoutCapture; i < n; ++i) {
    if (pos.pcList(i) > 0) return false;
  }
  return true;
}

}  // namespace

RepVerdict CheckRep(const CChessPosition& pos, GameMode mode) {
  if (mode == GameMode::DailyEndGame) return {};
  int flags = pos.repStatus(2);
  if (flags == 0) return {};
  Log::Info("======长打判断=====");
  int v = pos.repValue(flags);
  Log::Info("长打判定值：" + std::to_string(v));
  const int limit = CChessDef::WIN_VALUE - 1;
  // A value of WIN_VALUE or more in either direction puts the blame on one side: negative on
  // sdPlayer(), positive on its opponent.
  if (v < -limit || v > limit) {
    Log::Info("单方长打");
    return {1, v < -limit ? pos.sdPlayer() : 1 - pos.sdPlayer()};
  }
  Log::Info("双方长打，不变作和");
  return {2, SIDE_NONE};
}

GameVerdict CheckResult(CChessPosition& pos, GameMode mode) {
  if (pos.isMate()) return {GameResult::Mate, SIDE_NONE};
  // Only a capture can take the last attacker off the board, so the scan is needed just after one
  // or before the first move.
  if (pos.captured() || pos.moveCount() == 0) {
    if (!HasAttackers(pos)) {
      Log::Info("无进攻棋子");
      return {GameResult::Draw, SIDE_NONE};
    }
  } else if (mode != GameMode::DailyEndGame && MoveLimitReached(pos)) {
    Log::Info("超过自然限着");
    return {GameResult::Draw, SIDE_NONE};
  }
  if (mode == GameMode::OnlinePvp) return {};
  RepVerdict rep = CheckRep(pos, mode);
  if (rep.code == 2) return {GameResult::Draw, SIDE_NONE};
  // In the other modes that get this far, a one-sided perpetual check yields no result.
  if (mode == GameMode::LocalAi && rep.code == 1) return {GameResult::GiveUp, rep.culprit};
  return {};
}

}  // namespace xq::engine
