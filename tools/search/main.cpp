// search FEN|startpos DEPTH [--millis N] [--no-book] [--seed S]: the engine's
// choice in a position, with its score, nodes, depth reached and time, one
// line each, so that a person or a script can compare engines.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/CChessSearch.h"
#include "engine/MoveText.h"
#include "runtime/core/Log.h"

using namespace xq::engine;

namespace {

// Returns the exit status for bad arguments, so main can end with return Usage().
int Usage() {
  std::fprintf(stderr,
               "usage: search FEN DEPTH [--millis N] [--no-book] [--seed S]\n"
               "  FEN may be \"startpos\"; DEPTH 0..%d; --millis is the time limit (default "
               "10000)\n"
               "  the book is read from $XQ_ASSETS_DIR/book_data, else assets/book_data\n",
               CChessSearch::LIMIT_DEPTH);
  return 2;
}

// A whole decimal number in lo..hi.
bool ParseNumber(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would make
  // a good number fail.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // A failed parse returns before out is written, so the caller's value stays as it was.
  if (end == text || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  xq::runtime::Log::SetConsole(false);
  std::string fen = argv[1];
  if (fen == "startpos") fen = CChessDef::START_FEN;
  long long depth = 0;
  if (!ParseNumber(argv[2], 0, CChessSearch::LIMIT_DEPTH, depth)) {
    std::fprintf(stderr, "search: DEPTH must be a number 0..%d\n", CChessSearch::LIMIT_DEPTH);
    return 2;
  }
  long long millis = 10000;
  // Lies below the range --seed accepts and so marks a seed that was not given; 0 is a real seed.
  long long seed = -1;
  bool book = true;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-book") == 0) {
      book = false;
    } else if (std::strcmp(argv[i], "--millis") == 0 && i + 1 < argc) {
      // The i + 1 < argc test has made sure that a value follows, and ++i consumes it so that the
      // loop does not take it for an option. An option given last without its value falls through
      // to the unknown-argument branch.
      if (!ParseNumber(argv[++i], 1, 1000000000, millis)) {
        std::fprintf(stderr, "search: --millis must be a number 1..1000000000\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, (1LL << 62), seed)) {
        std::fprintf(stderr, "search: --seed must be a non-negative number\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "search: unknown argument %s\n", argv[i]);
      return Usage();
    }
  }

  CChessPosition pos;
  pos.ParseFen(fen);
  CChessSearch search(pos);
  if (!book) search.SetBook(nullptr);
  if (seed >= 0) search.SetRandom(std::make_unique<SeededRandom>(static_cast<std::uint64_t>(seed)));
  auto start = std::chrono::steady_clock::now();
  // Both casts keep the value, since millis is at most 1000000000 and a 32-bit int reaches
  // 2147483647. The book and random choices are made before this call, outside the measured time.
  const int mv = search.searchMain(static_cast<int>(depth), static_cast<int>(millis));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Without a stop, a move with no completed iteration is the book's.
  const bool fromBook = mv > 0 && search.depthReached == 0;
  std::printf("move %s\n", mv > 0 ? MoveText(mv).c_str() : "none");
  if (fromBook) {
    std::printf("score book\n");
  } else {
    std::printf("score %d\n", search.vlResult);
  }
  std::printf("nodes %lld\ndepth %d\ntime %.1f ms\n", search.allNodes, search.depthReached, ms);
  return 0;
}
