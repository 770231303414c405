// Proves the shipped endgame puzzles: every level of every chapter in the
// assets must hold a valid position, a move list (when present) that is legal
// and ends in mate, and a mate that the bounded engine solve finds.
//
//   endgamecheck [--assets DIR] [--depth N] [--millis N]   check every level
//   endgamecheck --fen "<position>"                         check and solve one position
//
// The assets are found from the executable, as the app finds them, unless
// --assets names them.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/endgame/EndGameBook.h"
#include "board/endgame/EndGameValidator.h"
#include "common/ToolAssets.h"
#include "engine/CChessDef.h"
#include "engine/CChessUtil.h"
#include "framework/localisation/Localization.h"
#include "runtime/res/ResManager.h"

namespace {

using xq::board::EndGameSolver;
using xq::board::EndGameValidator;
using xq::engine::CChessDef;
using xq::engine::CChessUtil;

// A move as the puzzle files write it: file and rank digits, source then destination.
std::string MoveText(int mv) {
  auto square = [](std::string& out, int sq) {
    out += static_cast<char>('0' + CChessUtil::FILE_X(sq) - CChessDef::FILE_LEFT);
    out += static_cast<char>('0' + CChessUtil::RANK_Y(sq) - CChessDef::RANK_TOP);
  };
  std::string text;
  square(text, CChessUtil::SRC(mv));
  text += '-';
  square(text, CChessUtil::DST(mv));
  return text;
}

std::string Line(const std::vector<int>& moves) {
  std::string s;
  for (int mv : moves) {
    if (!s.empty()) s += ' ';
    s += MoveText(mv);
  }
  return s;
}

int CheckOne(const std::string& fen, const EndGameSolver::Limits& limits) {
  std::string reason = EndGameValidator::CheckFen(fen);
  if (!reason.empty()) {
    std::printf("invalid: %s\n", reason.c_str());
    return 1;
  }
  double start = EndGameSolver::SteadyMillis();
  auto result = EndGameSolver::Solve(fen, limits);
  std::printf("%s in %.0f ms, %zu plies: %s %s\n", xq::board::StatusName(result.status),
              EndGameSolver::SteadyMillis() - start, result.moves.size(),
              Line(result.moves).c_str(), result.reason.c_str());
  return result.solved() ? 0 : 1;
}

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: endgamecheck [--assets DIR] [--depth N] [--millis N]\n"
               "       endgamecheck --fen POSITION [--depth N] [--millis N]\n"
               "  --assets DIR   the assets folder (default: found from the executable)\n"
               "  --fen POSITION check and solve one position instead of every level\n"
               "  --depth N      the solver's search depth\n"
               "  --millis N     the solver's time for one level, in milliseconds\n"
               "  --help         this text\n");
}

}  // namespace

int main(int argc, char** argv) {
  EndGameSolver::Limits limits;
  std::string assets;
  std::string fen;
  for (int i = 1; i < argc; i++) {
    std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      Usage(stdout);
      return 0;
    }
    if (opt != "--assets" && opt != "--fen" && opt != "--depth" && opt != "--millis") {
      std::fprintf(stderr, "endgamecheck: unknown option %s\n", opt.c_str());
      Usage(stderr);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "endgamecheck: %s needs a value\n", opt.c_str());
      return 2;
    }
    std::string val = argv[++i];
    if (opt == "--assets") {
      assets = val;
    } else if (opt == "--fen") {
      fen = val;
    } else if (opt == "--depth") {
      limits.depth = std::atoi(val.c_str());
    } else {
      limits.totalMillis = std::atof(val.c_str());
    }
  }
  if (!fen.empty()) return CheckOne(fen, limits);

  auto paths = xq::runtime::ResPaths::FromEnvironment();
  if (assets.empty()) assets = xq::tools::FindToolAssets(XQ_BUILD_TREE_ASSETS);
  if (assets.empty()) {
    std::fprintf(stderr,
                 "endgamecheck: no assets folder found from the executable; use --assets\n");
    return 1;
  }
  paths.assetsDir = assets;
  xq::runtime::ResManager::Reset(paths);
  // Chapter names are read in Chinese, where every entry must carry one.
  xq::framework::Localization::SetLanguage(xq::framework::LanguageEnum::zh);

  xq::board::EndGameBook book;
  auto chapters = book.LoadChapters();
  if (chapters.empty()) {
    std::fprintf(stderr, "no chapters in %s\n", paths.assetsDir.c_str());
    return 1;
  }
  int failures = 0;
  int levels = 0;
  for (const auto& info : chapters) {
    auto chapter = book.LoadChapter(info.Index);
    if (!chapter || chapter->MaxIndex() == 0) {
      std::printf("chapter %d: cannot be read or has no levels\n", info.Index);
      ++failures;
      continue;
    }
    for (const auto& level : chapter->Levels()) {
      ++levels;
      std::string reason =
          EndGameValidator::CheckLevel(level->FEN, level->MoveList, book.SolveLimits());
      std::printf("%d-%d %s: %s\n", info.Index, level->Index(), level->Name().c_str(),
                  reason.empty() ? "ok" : reason.c_str());
      if (!reason.empty()) ++failures;
    }
  }
  std::printf("%d chapters, %d levels, %d failures\n", static_cast<int>(chapters.size()), levels,
              failures);
  return failures == 0 ? 0 : 1;
}
