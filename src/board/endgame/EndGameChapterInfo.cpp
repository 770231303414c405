/*
 * Forwards state and unlock requests to the book by chapter number; without a book the chapter
 * reads as locked.
 */
#include "board/endgame/EndGameChapterInfo.h"

#include "board/endgame/EndGameBook.h"

namespace xq::board {

int EndGameChapterInfo::GetState() const { return Book ? Book->GetState(Index) : 0; }

void EndGameChapterInfo::UnLock(std::function<void()> onDone) const {
  if (Book) Book->UnLock(Index, std::move(onDone));
}

}  // namespace xq::board
