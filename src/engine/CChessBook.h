#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The opening book: rows of (position lock, move, weight), sorted by lock as
// signed ints. The program's book is read once from the "book_data" text
// resource; a broken resource leaves the book empty and is logged once.

namespace xq::engine {

struct BookRow {
  std::int32_t lock = 0;
  int mv = 0;
  int weight = 0;
};

class CChessBook {
 public:
  using ResourceReader = std::function<std::optional<std::string>()>;

  CChessBook() = default;
  explicit CChessBook(std::vector<BookRow> rows) : rows_(std::move(rows)) {}

  // Reads the resource text: comma-separated decimal ints in groups of three.
  // On any fault (not a decimal int, a count not a multiple of three, rows
  // out of lock order, a move off the board, a negative weight) the result is
  // an empty book and the reason is written to error.
  static CChessBook Parse(std::string_view text, std::string* error);

  // Reads and parses the resource through the reader. A missing or broken
  // resource gives an empty book and logs one error.
  static CChessBook LoadResource(const ResourceReader& reader);

  // Loads the program's book unless it is loaded already; thread-safe.
  static void Init();
  // The program's book (BOOK_DAT); loads it on first use.
  static const CChessBook& BOOK_DAT();
  // Replaces how the resource text is read. Takes effect for a load that has
  // not happened yet. The default reads "book_data" from the folder named by
  // the environment variable XQ_ASSETS_DIR, else from "assets/".
  static void SetBookResourceReader(ResourceReader reader);

  const std::vector<BookRow>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  // The index of some row with this lock, or -1.
  int binarySearch(std::int32_t lock) const;

 private:
  std::vector<BookRow> rows_;
};

}  // namespace xq::engine
