// perft FEN DEPTH [--divide]: prints the node count of the legal-move tree.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/CChessPosition.h"
#include "engine/MoveText.h"
#include "engine/Perft.h"
#include "runtime/core/Log.h"

using namespace xq::engine;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: perft FEN DEPTH [--divide]\n  FEN may be \"startpos\"\n");
    return 2;
  }
  xq::runtime::Log::SetConsole(false);
  std::string fen = argv[1];
  if (fen == "startpos") fen = CChessDef::START_FEN;
  char* end = nullptr;
  long depth = std::strtol(argv[2], &end, 10);
  // Text with no digits leaves end at its start, and trailing text such as "4x" leaves it on the
  // x. A value too large for long comes back as LONG_MAX and fails the range test, which also lets
  // the later casts to int keep the value.
  if (end == argv[2] || *end != '\0' || depth < 0 || depth > 12) {
    std::fprintf(stderr, "perft: DEPTH must be a number 0..12\n");
    return 2;
  }
  bool divide = argc > 3 && std::strcmp(argv[3], "--divide") == 0;

  CChessPosition pos;
  pos.ParseFen(fen);
  auto start = std::chrono::steady_clock::now();
  std::uint64_t nodes = 0;
  if (divide) {
    // The counts per root move add up to the total, so both branches leave nodes ready for the
    // summary.
    for (auto [mv, count] : PerftDivide(pos, static_cast<int>(depth))) {
      std::printf("%s %d %llu\n", MoveText(mv).c_str(), mv, static_cast<unsigned long long>(count));
      nodes += count;
    }
  } else {
    nodes = Perft(pos, static_cast<int>(depth));
  }
  // With --divide the measured time includes printing the lines above.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fen %s\ndepth %ld\nnodes %llu\ntime %.3f s\nleaf ply counted in bulk\n",
              pos.GenerateFen().c_str(), depth, static_cast<unsigned long long>(nodes), seconds);
  return 0;
}
