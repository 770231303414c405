/*
 * Forwards the chapter's Index to its Model; without a Model the state is 0 and onDone is not
 * called.
 */
#include "board/EndGameChapterInfo.h"

#include "board/EndGameModel.h"

namespace xq::board {

int EndGameChapterInfo::GetState() const { return Model ? Model->GetState(Index) : 0; }

void EndGameChapterInfo::UnLock(std::function<void()> onDone) const {
  if (Model) Model->UnLock(Index, std::move(onDone));
}

}  // namespace xq::board
