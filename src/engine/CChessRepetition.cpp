// Repetition look-back of CChessPosition.

#include "engine/CChessPosition.h"

namespace xq::engine {

// Walks back over the reversible stretch (it ends at the set-up position, a
// null move or the last capture) and counts earlier occurrences of the current
// position. The result is 0, or 1 plus 2 when the side to move checked with
// every one of its plies in the stretch, plus 4 when the other side did.
int CChessPosition::repStatus(int recur) const {
  bool selfSide = false;
  bool perpCheck = true;
  bool oppPerpCheck = true;
  for (int i = listSize() - 1; history_[i].mv > 0 && history_[i].pc == 0; --i) {
    if (selfSide) {
      perpCheck = perpCheck && history_[i].chk;
      if (history_[i].before.key() == sums_.key() && --recur <= 0) {
        return 1 + (perpCheck ? 2 : 0) + (oppPerpCheck ? 4 : 0);
      }
    } else {
      oppPerpCheck = oppPerpCheck && history_[i].chk;
    }
    selfSide = !selfSide;
  }
  return 0;
}

int CChessPosition::repValue(int vlRep) const {
  int v = ((vlRep & 2) != 0 ? banValue() : 0) + ((vlRep & 4) != 0 ? -banValue() : 0);
  return v == 0 ? drawValue() : v;
}

}  // namespace xq::engine
