#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/endgame/EndGameLevel.h"

namespace xq::json {
class JToken;
}

namespace xq::board {

class EndGameBook;

// One chapter of puzzles: its levels in file order, numbered from 1, and the
// player's progress in it, kept by the endgame book (which must outlive it).
class EndGameChapter {
 public:
  // A chapter from a parsed array; a null data gives no levels (progress
  // only). Throws "Move list format error: ..." for a move text that is not
  // two parts, names a square off the board or plays an illegal move from the
  // level's position, and the JSON layer's invalid-type error for a level
  // without "FEN" text or a move entry without "v" text.
  EndGameChapter(EndGameBook* book, int index, const json::JToken* data);
  EndGameChapter(const EndGameChapter&) = delete;
  EndGameChapter& operator=(const EndGameChapter&) = delete;

  int Index() const { return index_; }
  int MaxIndex() const { return static_cast<int>(levels_.size()); }
  EndGameBook* Book() const { return book_; }

  int CurrentIndex() const;
  void SetCurrentIndex(int value);

  // The level of a 1-based index, or none outside 1..MaxIndex.
  EndGameLevel* GetLevel(int index) const;
  const std::vector<std::unique_ptr<EndGameLevel>>& Levels() const { return levels_; }
  // A level that keeps its chapter alive, for a game description to hold.
  static std::shared_ptr<EndGameLevel> SharedLevel(const std::shared_ptr<EndGameChapter>& chapter,
                                                   int index);

 private:
  EndGameBook* book_;
  int index_;
  std::vector<std::unique_ptr<EndGameLevel>> levels_;
};

}  // namespace xq::board
