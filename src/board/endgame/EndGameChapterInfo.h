#pragma once

#include <functional>
#include <string>

namespace xq::board {

class EndGameBook;

// An entry of the chapter list. Its state and unlock go through the endgame
// book, which must outlive it.
struct EndGameChapterInfo {
  EndGameBook* Book = nullptr;
  int Index = 0;
  std::string Name;
  std::string Img;  // the chapter's picture name; empty when the picture set is missing

  // 0 locked, 1 open, 2 completed.
  int GetState() const;
  // Asks the server to unlock the chapter; onDone (may be empty) runs after success.
  void UnLock(std::function<void()> onDone) const;
};

}  // namespace xq::board
