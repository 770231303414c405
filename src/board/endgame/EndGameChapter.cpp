/*
 * Builds a chapter's levels from its JSON array, checking any given move list against the level's
 * position, and hands levels out by number. Progress is not held here but passed on to the book.
 */
#include "board/endgame/EndGameChapter.h"

#include "board/endgame/EndGameBook.h"
#include "json/JToken.h"
#include "json/JsonException.h"

namespace xq::board {

EndGameChapter::EndGameChapter(EndGameBook* book, int index, const json::JToken* data)
    : book_(book), index_(index) {
  if (!data) return;
  const auto array = data->AsArray();
  int i = 0;
  for (const auto& item : *array) {
    ++i;
    auto nameToken = (*item)["name"];
    std::string name = nameToken->IsString() ? nameToken->AsString() : std::string();
    std::string fen = (*item)["FEN"]->AsString();
    auto moves = CChessRecord::DecodeMoveList(*(*item)["moveList"]);
    if (moves) {
      // One bad move list throws out of the constructor, so the whole chapter is refused. A level
      // without a list skips the check and is solved later.
      if (std::string reason = CChessRecord::CheckMoves(fen, *moves); !reason.empty()) {
        throw json::JsonException("Move list format error: level " + std::to_string(i) + ", " +
                                  reason);
      }
    }
    levels_.push_back(
        std::make_unique<EndGameLevel>(this, i, std::move(name), std::move(fen), std::move(moves)));
  }
}

int EndGameChapter::CurrentIndex() const { return book_ ? book_->CurrentIndex(index_) : 0; }

void EndGameChapter::SetCurrentIndex(int value) {
  if (book_) book_->SetCurrentIndex(index_, value);
}

EndGameLevel* EndGameChapter::GetLevel(int index) const {
  if (index < 1 || index > MaxIndex()) return nullptr;
  // Level 1 sits at position 0.
  return levels_[index - 1].get();
}

std::shared_ptr<EndGameLevel> EndGameChapter::SharedLevel(
    const std::shared_ptr<EndGameChapter>& chapter, int index) {
  EndGameLevel* level = chapter ? chapter->GetLevel(index) : nullptr;
  if (!level) return nullptr;
  // Shares ownership of the chapter while pointing at the level, since the level is owned by the
  // chapter and must not be deleted by itself.
  return std::shared_ptr<EndGameLevel>(chapter, level);
}

}  // namespace xq::board
