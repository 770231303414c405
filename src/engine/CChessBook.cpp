/*
 * Parses the opening book from comma-separated text, keeps one shared copy for the program, and
 * picks a weighted random move from it for a position. The shared load takes whatever reader is
 * set at that moment, so a reader must be set before the first Init or BOOK_DAT call. A missing or
 * malformed resource ends as an empty book, for which bookMove returns 0, just as when no row fits
 * the position.
 */
#include "engine/CChessBook.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/TextUtil.h"
#include "engine/CChessPosition.h"
#include "engine/RandomSource.h"
#include "runtime/core/Log.h"

namespace xq::engine {

namespace {

using U = CChessUtil;
using runtime::Log;

std::optional<std::string> ReadDefaultResource() {
  std::string dir = "assets";
  if (const char* env = std::getenv("XQ_ASSETS_DIR"); env != nullptr && *env != '\0') dir = env;
  std::ifstream in(dir + "/book_data", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Function-local statics are built on first use, so these accessors also work during another
// file's static initialisation.
std::mutex& ReaderMutex() {
  static std::mutex m;
  return m;
}

// Touch it only while holding ReaderMutex, since setting and loading may happen on different
// threads.
CChessBook::ResourceReader& Reader() {
  static CChessBook::ResourceReader reader = ReadDefaultResource;
  return reader;
}

CChessBook& SharedBook() {
  static CChessBook book;
  return book;
}

std::once_flag& LoadOnce() {
  static std::once_flag flag;
  return flag;
}

// One comma-separated part: a decimal int, blanks and line breaks around it allowed.
bool ParsePart(std::string_view part, int& value) {
  part = base::Trim(part);
  if (part.empty()) return false;
  const char* first = part.data();
  const char* last = part.data() + part.size();
  if (*first == '+') return false;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // "12x" leaves ptr short of last and a value outside int sets ec, so both are refused.
  return ec == std::errc() && ptr == last;
}

void LoadShared() {
  CChessBook::ResourceReader reader;
  {
    // The reader is copied here and run after the lock is released, so one that itself sets a new
    // reader does not deadlock.
    std::lock_guard<std::mutex> lock(ReaderMutex());
    reader = Reader();
  }
  SharedBook() = CChessBook::LoadResource(reader);
}

}  // namespace

CChessBook CChessBook::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return CChessBook();
  };
  std::vector<int> values;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int v = 0;
    // Empty text gives one empty part and a trailing comma a last empty one; both fail here, so
    // values is not empty below.
    if (!ParsePart(part, v)) {
      return fail("part " + std::to_string(values.size() + 1) + " is not a decimal integer");
    }
    values.push_back(v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() % 3 != 0) {
    return fail(std::to_string(values.size()) + " numbers, not a multiple of three");
  }
  std::vector<BookRow> rows;
  rows.reserve(values.size() / 3);
  for (std::size_t i = 0; i < values.size(); i += 3) {
    BookRow row{values[i], values[i + 1], values[i + 2]};
    std::size_t n = rows.size() + 1;
    // Equal neighbours pass, because several rows may share a lock, one per candidate move.
    if (!rows.empty() && row.lock < rows.back().lock) {
      return fail("row " + std::to_string(n) + " is out of lock order");
    }
    if (!U::MOVE_IN_BOARD(row.mv)) return fail("row " + std::to_string(n) + " moves off the board");
    if (row.weight < 0) return fail("row " + std::to_string(n) + " has a negative weight");
    rows.push_back(row);
  }
  if (error != nullptr) error->clear();
  return CChessBook(std::move(rows));
}

CChessBook CChessBook::LoadResource(const ResourceReader& reader) {
  // Calling an empty std::function would throw, so it counts as a missing resource.
  std::optional<std::string> text = reader ? reader() : std::nullopt;
  if (!text) {
    Log::Error("[Book] resource book_data not found; playing without an opening book");
    return CChessBook();
  }
  std::string error;
  CChessBook book = Parse(*text, &error);
  if (!error.empty()) {
    Log::Error("[Book] resource book_data is broken (" + error +
               "); playing without an opening book");
  }
  return book;
}

// If the load throws, call_once leaves the flag unset and the next call tries again.
void CChessBook::Init() { std::call_once(LoadOnce(), LoadShared); }

const CChessBook& CChessBook::BOOK_DAT() {
  Init();
  return SharedBook();
}

void CChessBook::SetBookResourceReader(ResourceReader reader) {
  std::lock_guard<std::mutex> lock(ReaderMutex());
  Reader() = std::move(reader);
}

int CChessBook::binarySearch(std::int32_t lock) const {
  int lo = 0, hi = static_cast<int>(rows_.size()) - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (rows_[mid].lock < lock) {
      lo = mid + 1;
    } else if (rows_[mid].lock > lock) {
      hi = mid - 1;
    } else {
      return mid;
    }
  }
  return -1;
}

int CChessPosition::bookMove(RandomSource& rnd) const {
  return bookMove(CChessBook::BOOK_DAT(), rnd);
}

int CChessPosition::bookMove(const CChessBook& book, RandomSource& rnd) const {
  if (book.empty()) return 0;
  std::int32_t lock = sums_.lock();
  bool mirrored = false;
  int i = book.binarySearch(lock);
  // The mirrored position is tried only when the position's own lock has no row; moves found that
  // way are mirrored back below.
  if (i < 0) {
    lock = mirror().zobristLock();
    mirrored = true;
    i = book.binarySearch(lock);
    if (i < 0) return 0;
  }
  // binarySearch may land anywhere in a run of equal locks, so step back to its first row.
  const std::vector<BookRow>& rows = book.rows();
  while (i > 0 && rows[i - 1].lock == lock) --i;
  int mvs[CChessDef::MAX_GEN_MOVES];
  int vls[CChessDef::MAX_GEN_MOVES];
  int n = 0;
  std::int64_t sum = 0;
  for (; i < static_cast<int>(rows.size()) && rows[i].lock == lock && n < CChessDef::MAX_GEN_MOVES;
       ++i) {
    int mv = mirrored ? U::MIRROR_MOVE(rows[i].mv) : rows[i].mv;
    if (legalMove(mv)) {
      mvs[n] = mv;
      vls[n] = rows[i].weight;
      sum += rows[i].weight;
      ++n;
    }
  }
  // Zero when no move was kept or the kept weights are all 0; past this point n is at least 1.
  if (sum == 0) return 0;
  std::int64_t r;
  if (sum <= INT_MAX) {
    r = rnd.NextInt(0, static_cast<int>(sum));
  } else {
    r = static_cast<std::int64_t>(rnd.NextReal(0.0, 1.0) * static_cast<double>(sum - 1));
  }
  // Each move owns a stretch as long as its weight. With weights 3 and 1, r = 2 turns negative at
  // the first move, while r = 3 drops to 0 there and to -1 at the second.
  for (int k = 0; k < n; ++k) {
    r -= vls[k];
    if (r < 0) return mvs[k];
  }
  return mvs[n - 1];
}

}  // namespace xq::engine
