#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/CChessSearch.h"

// A look inside a search for the tests: its tables, its hash entry
// operations and a call at each of its looks at the stop request.

namespace xq::engine::test {

class SearchProbe {
 public:
  struct Tables {
    std::vector<HashData> hash;
    std::array<int, 4096> history{};
    std::array<std::array<int, 2>, CChessSearch::LIMIT_DEPTH + 1> killers{};
  };

  explicit SearchProbe(CChessSearch& search) : s_(search) {}

  // Makes the tables as a search start does.
  void Reset() { s_.resetTables(); }
  void Record(int flag, int vl, int depth, int mv) { s_.recordHash(flag, vl, depth, mv); }
  // The probed value, -MATE_VALUE for a miss, and the hash move.
  std::pair<int, int> Probe(int vlAlpha, int vlBeta, int depth) {
    int mv = 0;
    int v = s_.probeHash(vlAlpha, vlBeta, depth, mv);
    return {v, mv};
  }
  HashData Entry() { return s_.getHashItem(); }
  Tables Snapshot() const { return Tables{s_.hashTable, s_.historyTable, s_.killerTable}; }
  void OnPoll(std::function<void()> hook) { s_.pollHook_ = std::move(hook); }

 private:
  CChessSearch& s_;
};

}  // namespace xq::engine::test
