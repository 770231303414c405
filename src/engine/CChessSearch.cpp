/*
 * Chooses a move by playing moves out on the one shared position and undoing them again.
 * searchMain tries the book, clears the tables, then calls searchRoot with growing depth;
 * searchRoot and searchFull take their moves from a MoveSort, and searchFull hands over to
 * searchQuiesc when the depth runs out. Values are from the view of the side to move, so each call
 * negates its child's result. Once pollStop sets stopped_, every level first undoes its move and
 * then returns 0, a value its caller must throw away.
 */
#include "engine/CChessSearch.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace xq::engine {

namespace {

using D = CChessDef;

constexpr int kMate = D::MATE_VALUE;
constexpr int kWin = D::WIN_VALUE;
constexpr int kBan = D::BAN_VALUE;
// History scores saturate well below the sort key of a hash move.
constexpr int kHistoryCap = INT_MAX / 2;

double SteadyMillis() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// hashMask is one less than a power of two, so masking a key gives a valid index: level 16 gives
// 65535 and 65536 entries. The table itself is allocated by the first resetTables.
CChessSearch::CChessSearch(CChessPosition& position, int hashLevel)
    : pos(position),
      hashMask((1 << std::clamp(hashLevel, 1, 24)) - 1),
      rnd_(std::make_unique<SeededRandom>()),
      clock_(SteadyMillis),
      book_(&CChessBook::BOOK_DAT()) {}

inline bool CChessSearch::countNode() {
  // The mask test works because STOP_POLL_NODES is a power of two; the looks come at nodes 4096,
  // 8192 and so on.
  if ((++allNodes & (STOP_POLL_NODES - 1)) == 0) pollStop();
  return !stopped_;
}

void CChessSearch::pollStop() {
  // The hook runs before the look, so a stop it requests takes effect at this same look.
  if (pollHook_) pollHook_();
  if (StopRequested()) stopped_ = true;
}

void CChessSearch::resetTables() {
  // Filled only once: later searches keep the entries of earlier ones, while killers and history
  // start afresh.
  if (hashTable.empty()) hashTable.assign(static_cast<std::size_t>(hashMask) + 1, HashData{});
  for (auto& k : killerTable) k = {0, 0};
  historyTable.fill(0);
  mvResult = 0;
  allNodes = 0;
  // Clears only the mark of the last search; a request standing in stop_ stays and is seen at the
  // next look.
  stopped_ = false;
  pos.setDistance(0);
  // The deepest line adds at most LIMIT_DEPTH plies (null moves included):
  // make room now so that the search never allocates.
  pos.reserveHistory(LIMIT_DEPTH + 4);
}

int CChessSearch::searchMain(int depth, int millis) {
  depth = std::clamp(depth, 0, LIMIT_DEPTH);

  vlResult = 0;
  depthReached = 0;
  int mv = book_ != nullptr ? pos.bookMove(*book_, *rnd_) : 0;
  mvResult = mv;
  // The book move is tried on the board and refused if the position it leads to has already
  // occurred three times in the reversible stretch. resetTables then wipes it from mvResult.
  if (mv > 0 && pos.makeMove(mv)) {
    int rep = pos.repStatus(3);
    pos.UndoMakeMove();
    if (rep == 0) return mv;
  }

  resetTables();

  const AiRandomRow* row = &AI_RANDOM[0];
  // Takes the last row whose minDepth does not exceed depth, relying on the rows being in rising
  // order. Depth 4 passes the rows for 1 and 3, stops at 5 and so plays with rate 1.5.
  for (const AiRandomRow& r : AI_RANDOM) {
    if (std::lround(r.minDepth) > depth) break;
    row = &r;
  }

  startTime = clock_();
  allMillis = 0;
  if (depth < 1) return mvResult;
  // Checked here because a shallow search can end before its first look at node 4096 and would
  // miss the request.
  if (StopRequested()) {
    stopped_ = true;
    mvResult = firstLegalMove();
    return mvResult;
  }

  // The result of the last iteration that ran to its end.
  int mvCompleted = 0;
  for (int i = 1; i <= depth; ++i) {
    double iterStart = clock_();
    int v = searchRoot(i, startTime, millis, row->rate, row->low, row->high);
    if (stopped_) {
      // searchRoot may already have overwritten mvResult in the unfinished iteration, so the move
      // comes from mvCompleted.
      mvResult = mvCompleted > 0 ? mvCompleted : firstLegalMove();
      return mvResult;
    }
    mvCompleted = mvResult;
    vlResult = v;
    depthReached = i;
    double iterMillis = std::floor(clock_() - iterStart);
    if (v > kWin || v < -kWin) break;
    if (allMillis > millis) break;
    // Starts another iteration only if six times the last one still fits into twice the limit.
    // With millis 1000 and 500 used, a last iteration of 300 gives 2300 and ends the search; one
    // of 200 gives 1700 and goes on.
    if (allMillis + 6 * iterMillis > 2.0 * millis) break;
  }
  return mvResult;
}

int CChessSearch::searchRoot(int depth, double start, int millis, double rate, double low,
                             double high) {
  // The choice of the previous iteration serves as the hash move and is searched first.
  MoveSort sort(mvResult, pos, killerTable[pos.distance()], historyTable);
  int vlBest = -kMate;
  RootRecord records[D::MAX_GEN_MOVES];
  int count = 0;
  for (int mv = sort.next(); mv > 0; mv = sort.next()) {
    if (!pos.makeMove(mv)) continue;
    // A move that gives check keeps its depth, so the reply is searched one ply deeper.
    int newDepth = pos.inCheck() ? depth : depth - 1;
    int v;
    if (vlBest == -kMate) {
      v = -searchFull(-kMate, kMate, newDepth, true);
    } else {
      // Later moves only have to prove that they beat vlBest, which a window one point wide
      // settles cheaply. Only a move that does is searched again for its real value.
      v = -searchFull(-vlBest - 1, -vlBest, newDepth, false);
      if (v > vlBest && !stopped_) v = -searchFull(-kMate, -vlBest, newDepth, true);
    }
    pos.UndoMakeMove();
    if (stopped_) return 0;
    if (count < D::MAX_GEN_MOVES) records[count++] = RootRecord{mv, v};
    if (v > vlBest) {
      mvResult = mv;
      if (v > -kWin && v < kWin) {
        // The noise goes into the bar for later moves, not into the records. With v 30 and draws
        // of 2 and 7 the bar is 25, so a later move worth 27 takes over. Decided values beyond
        // kWin stay exact.
        vlBest = v + rnd_->NextInt(0, RANDOMNESS) - rnd_->NextInt(0, RANDOMNESS);
        if (vlBest == pos.drawValue()) --vlBest;
      } else {
        vlBest = v;
      }
    }
    allMillis = std::floor(clock_() - start);
    if (allMillis > millis) break;
  }
  // A root without a legal move has nothing to pick or to reward.
  if (count > 0) {
    int pick = RandomAI(std::vector<RootRecord>(records, records + count), rate, low, high, *rnd_);
    // A random pick also becomes the first move of the next iteration, through mvResult.
    if (pick > 0) mvResult = pick;
  }
  if (mvResult > 0) setBestMove(mvResult, depth);
  return vlBest;
}

int CChessSearch::RandomAI(std::vector<RootRecord> records, double rate, double low, double high,
                           RandomSource& rnd) {
  if (rate <= 0 || records.empty()) return 0;
  if (rnd.NextInt(0, 10) >= rate) return 0;
  double lo = std::clamp(low, 0.0, 10.0);
  double hi = std::clamp(high, 0.0, 10.0);
  std::stable_sort(records.begin(), records.end(),
                   [](const RootRecord& a, const RootRecord& b) { return a.vl > b.vl; });
  double u = rnd.NextReal(lo, hi);
  // Maps the draw from tenths to a place in the sorted list. With 41 records, u = 2.5 gives 2.5 /
  // 10 * 40 = 10, the eleventh best move.
  auto index = static_cast<std::size_t>(
      std::floor(std::max(0.0, u / 10.0 * static_cast<double>(records.size() - 1))));
  return records[std::min(index, records.size() - 1)].mv;
}

int CChessSearch::searchFull(int vlAlpha, int vlBeta, int depth, bool noNull) {
  // Comes before countNode because searchQuiesc counts the node itself.
  if (depth <= 0) return searchQuiesc(vlAlpha, vlBeta);
  if (!countNode()) return 0;
  // The entry is read below; fetch it while the repetition look-back runs.
  __builtin_prefetch(&getHashItem());
  int v = pos.mateValue();
  if (v >= vlBeta) return v;
  // Must precede the table probe: a repetition depends on the moves that led here, which the
  // position's key does not show.
  int rep = pos.repStatus(1);
  if (rep > 0) return pos.repValue(rep);
  int mvHash = 0;
  v = probeHash(vlAlpha, vlBeta, depth, mvHash);
  if (v > -kMate) return v;
  // Extensions can keep depth from falling, so this bounds the recursion; it also keeps distance
  // within killerTable's LIMIT_DEPTH + 1 rows.
  if (pos.distance() == LIMIT_DEPTH) return pos.evaluate();

  if (!noNull && !pos.inCheck() && pos.nullOkay()) {
    pos.nullMove();
    // If passing the turn still reaches vlBeta, a real move should too. At depth 5 the reply is
    // searched at depth 2; unless nullSafe holds, a search of this node at depth 3 without a null
    // move must confirm it.
    v = -searchFull(-vlBeta, 1 - vlBeta, depth - NULL_DEPTH - 1, true);
    pos.undoNullMove();
    if (stopped_) return 0;
    if (v >= vlBeta) {
      if (pos.nullSafe()) return v;
      const bool verified = searchFull(vlAlpha, vlBeta, depth - NULL_DEPTH, true) >= vlBeta;
      if (stopped_) return 0;
      if (verified) return v;
    }
  }

  int flag = HASH_ALPHA;
  int vlBest = -kMate;
  int mvBest = 0;
  MoveSort sort(mvHash, pos, killerTable[pos.distance()], historyTable);
  for (int mv = sort.next(); mv > 0; mv = sort.next()) {
    if (!pos.makeMove(mv)) continue;
    int newDepth = pos.inCheck() || sort.singleReply ? depth : depth - 1;
    if (vlBest == -kMate) {
      v = -searchFull(-vlBeta, -vlAlpha, newDepth, false);
    } else {
      v = -searchFull(-vlAlpha - 1, -vlAlpha, newDepth, false);
      // At vlBeta or above the narrow search already proves the cut, so only values strictly
      // inside the window need the second search.
      if (v > vlAlpha && v < vlBeta && !stopped_) {
        v = -searchFull(-vlBeta, -vlAlpha, newDepth, false);
      }
    }
    pos.UndoMakeMove();
    // A cut-short subtree's value means nothing: record none of it.
    if (stopped_) return 0;
    if (v > vlBest) {
      vlBest = v;
      if (v >= vlBeta) {
        flag = HASH_BETA;
        mvBest = mv;
        break;
      }
      if (v > vlAlpha) {
        vlAlpha = v;
        flag = HASH_PV;
        mvBest = mv;
      }
    }
  }
  // No move was accepted: the side to move loses, whether in check or not.
  if (vlBest == -kMate) return pos.mateValue();
  recordHash(flag, vlBest, depth, mvBest);
  if (mvBest > 0) setBestMove(mvBest, depth);
  return vlBest;
}

int CChessSearch::searchQuiesc(int vlAlpha, int vlBeta) {
  if (!countNode()) return 0;
  int v = pos.mateValue();
  if (v >= vlBeta) return v;
  int rep = pos.repStatus(1);
  if (rep > 0) return pos.repValue(rep);
  if (pos.distance() == LIMIT_DEPTH) return pos.evaluate();

  int vlBest = -kMate;
  int mvs[D::MAX_GEN_MOVES];
  int vls[D::MAX_GEN_MOVES];
  int n;
  if (pos.inCheck()) {
    n = pos.GenerateMoves(mvs);
    for (int i = 0; i < n; ++i) vls[i] = historyTable[pos.historyIndex(mvs[i])];
    shellSort(mvs, vls, n);
  } else {
    // Out of check the side may decline to capture, so the static value is a floor. In check there
    // is no such choice and all moves are tried.
    v = pos.evaluate();
    if (v > vlBest) {
      if (v >= vlBeta) return v;
      vlBest = v;
      vlAlpha = std::max(v, vlAlpha);
    }
    n = pos.GenerateMoves(mvs, vls);
    shellSort(mvs, vls, n);
    for (int i = 0; i < n; ++i) {
      // The list is sorted best first, so the first capture that fails ends it. Values of 30, 20
      // and 9 leave n at 2.
      if (vls[i] < 10 ||
          (vls[i] < 20 && CChessUtil::HOME_HALF(CChessUtil::DST(mvs[i]), pos.sdPlayer()))) {
        n = i;
        break;
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!pos.makeMove(mvs[i])) continue;
    v = -searchQuiesc(-vlBeta, -vlAlpha);
    pos.UndoMakeMove();
    if (stopped_) return 0;
    if (v > vlBest) {
      if (v >= vlBeta) return v;
      vlBest = v;
      vlAlpha = std::max(v, vlAlpha);
    }
  }
  return vlBest == -kMate ? pos.mateValue() : vlBest;
}

int CChessSearch::firstLegalMove() {
  int mvs[D::MAX_GEN_MOVES];
  const int n = pos.GenerateMoves(mvs);
  for (int i = 0; i < n; ++i) {
    if (pos.makeMove(mvs[i])) {
      pos.UndoMakeMove();
      return mvs[i];
    }
  }
  return 0;
}

HashData& CChessSearch::getHashItem() {
  return hashTable[static_cast<std::size_t>(pos.zobristKey() & hashMask)];
}

// Mate values are stored relative to the node and turned back into distances
// from the root on a local copy: the entry itself never changes on a probe.
int CChessSearch::probeHash(int vlAlpha, int vlBeta, int depth, int& mv) {
  const HashData& hsh = getHashItem();
  // Many positions share a slot; the lock tells whether the entry belongs to this one.
  if (hsh.zobristLock != pos.zobristLock()) {
    mv = 0;
    return -kMate;
  }
  mv = hsh.mv;
  int v = hsh.vl;
  bool mate = false;
  if (v > kWin) {
    // Values in the ban range and the draw value can stem from a repetition on another path, so
    // they are not reused. mv is already set and still helps the move order.
    if (v <= kBan) return -kMate;
    // A value of kMate - 7 recorded at distance 3 is stored as kMate - 4; a probe at distance 5
    // reads it as kMate - 9.
    v -= pos.distance();
    mate = true;
  } else if (v < -kWin) {
    if (v >= -kBan) return -kMate;
    v += pos.distance();
    mate = true;
  } else if (v == pos.drawValue()) {
    return -kMate;
  }
  if (!mate && hsh.depth < depth) return -kMate;
  // A cut-off value is only a lower bound and an alpha value only an upper one, so each counts
  // only when it settles the current window.
  if (hsh.flag == HASH_BETA) return v >= vlBeta ? v : -kMate;
  if (hsh.flag == HASH_ALPHA) return v <= vlAlpha ? v : -kMate;
  return v;
}

// An entry is written whole or left as it was.
void CChessSearch::recordHash(int flag, int vl, int depth, int mv) {
  HashData& hsh = getHashItem();
  // A deeper entry keeps the slot even against another position; equal depth replaces it.
  if (hsh.depth > depth) return;
  int stored;
  if (vl > kWin) {
    if (mv == 0 && vl <= kBan) return;
    stored = vl + pos.distance();
  } else if (vl < -kWin) {
    if (mv == 0 && vl >= -kBan) return;
    stored = vl - pos.distance();
  } else {
    if (mv == 0 && vl == pos.drawValue()) return;
    stored = vl;
  }
  hsh = HashData{static_cast<std::int8_t>(depth), static_cast<std::int8_t>(flag),
                 static_cast<std::uint16_t>(mv), stored, pos.zobristLock()};
}

void CChessSearch::setBestMove(int mv, int depth) {
  int& h = historyTable[pos.historyIndex(mv)];
  // Deeper results weigh more: depth 4 adds 16. Capping at half of INT_MAX after each step keeps
  // the next sum from overflowing.
  h = std::min(h + depth * depth, kHistoryCap);
  std::array<int, 2>& killers = killerTable[pos.distance()];
  // Call this after UndoMakeMove, so that distance is the node's own. The test keeps the two
  // killers different.
  if (killers[0] != mv) {
    killers[1] = killers[0];
    killers[0] = mv;
  }
}

// Sorts both arrays together by falling vls. For n = 30 the steps are 13, 4 and 1; for n below 2
// nothing runs.
void CChessSearch::shellSort(int* mvs, int* vls, int n) {
  int level = 1;
  while (level < 7 && SHELL_STEP[level] < n) ++level;
  --level;
  for (; level > 0; --level) {
    const int step = SHELL_STEP[level];
    for (int i = step; i < n; ++i) {
      const int vlBest = vls[i];
      // Most elements stay where they are: no greater value before them.
      if (vlBest <= vls[i - step]) continue;
      const int mvBest = mvs[i];
      int j = i - step;
      do {
        mvs[j + step] = mvs[j];
        vls[j + step] = vls[j];
        j -= step;
      } while (j >= 0 && vlBest > vls[j]);
      mvs[j + step] = mvBest;
      vls[j + step] = vlBest;
    }
  }
}

std::vector<RootRecord> CChessSearch::scoreRootMoves(int depth) {
  depth = std::clamp(depth, 1, LIMIT_DEPTH);
  resetTables();
  std::vector<RootRecord> records;
  for (int mv : pos.GenerateMoves()) {
    if (!pos.makeMove(mv)) continue;
    // Each move gets the full window, so its value does not depend on the moves before it, unlike
    // in searchRoot.
    int v = -searchFull(-kMate, kMate, depth - 1, false);
    pos.UndoMakeMove();
    // A stopped scoring has no value worth giving out.
    if (stopped_) return {};
    records.push_back(RootRecord{mv, v});
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const RootRecord& a, const RootRecord& b) { return a.vl > b.vl; });
  return records;
}

MoveSort::MoveSort(int hashMove, CChessPosition& position, const std::array<int, 2>& killers,
                   const std::array<int, 4096>& history)
    : pos(position), historyTable(history) {
  if (!pos.inCheck()) {
    mvHash = hashMove;
    mvKiller1 = killers[0];
    mvKiller2 = killers[1];
    return;
  }
  // mvHash and the killers stay 0 here, so next() filters nothing out. INT_MAX lies above the
  // history cap and puts the hash move first.
  phase = PHASE_REST;
  int all[CChessDef::MAX_GEN_MOVES];
  int n = pos.GenerateMoves(all);
  for (int i = 0; i < n; ++i) {
    int mv = all[i];
    int vl = historyTable[pos.historyIndex(mv)];
    if (!pos.makeMove(mv)) continue;
    pos.UndoMakeMove();
    mvs[count] = mv;
    vls[count] = mv == hashMove ? INT_MAX : vl;
    ++count;
  }
  CChessSearch::shellSort(mvs, vls, count);
  singleReply = count == 1;
}

int MoveSort::next() {
  switch (phase) {
    case PHASE_HASH:
      phase = PHASE_KILLER_1;
      if (mvHash > 0) return mvHash;
      [[fallthrough]];
    case PHASE_KILLER_1:
      phase = PHASE_KILLER_2;
      // Killers come from other nodes at this distance and may not fit this position, hence the
      // legalMove test.
      if (mvKiller1 > 0 && mvKiller1 != mvHash && pos.legalMove(mvKiller1)) return mvKiller1;
      [[fallthrough]];
    case PHASE_KILLER_2:
      phase = PHASE_GEN_MOVES;
      if (mvKiller2 > 0 && mvKiller2 != mvHash && pos.legalMove(mvKiller2)) return mvKiller2;
      [[fallthrough]];
    case PHASE_GEN_MOVES:
      phase = PHASE_REST;
      // Generated only when the earlier moves gave no cut, and sorted with the history their
      // subtrees have just added.
      count = pos.GenerateMoves(mvs);
      for (int i = 0; i < count; ++i) vls[i] = historyTable[pos.historyIndex(mvs[i])];
      CChessSearch::shellSort(mvs, vls, count);
      index = 0;
      [[fallthrough]];
    default:
      while (index < count) {
        int mv = mvs[index++];
        if (mv != mvHash && mv != mvKiller1 && mv != mvKiller2) return mv;
      }
      return 0;
  }
}

}  // namespace xq::engine
