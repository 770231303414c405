// bookgen: builds the opening book resource ("book_data") with our own search.
//
// It starts from hand-written mainstream opening lines, scores every position
// along them with the engine at a fixed depth, keeps the best two or three
// moves of each position weighted by score (the line's own move too, unless
// the engine finds it clearly worse), and extends the tree past the lines'
// ends and along the kept alternatives by the engine's choices alone, up to
// a fixed number of plies. Only one of each mirror-image pair of positions is
// stored. The output is sorted by lock and is the same on every run.
//
// usage: see kUsage below. By default the book is written to book_data in the
// project's assets folder, found from the executable's folder upwards, so the
// tool works wherever it is started.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "runtime/core/Log.h"

using namespace xq::engine;

namespace {

// Moves in coordinate notation: file a..i from red's left, rank 0..9 from
// red's side.
const char* const kLines[] = {
    // Central cannon against screen horses.
    "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7 c3c4 g6g5",
    "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7 h0h6 b7a7",
    "h2e2 h9g7 h0g2 i9h9 i0h0 b9c7 b0c2 a9b9",
    "h2e2 h9g7 h0g2 g6g5 i0h0 i9h9 h0h4 b9c7",
    "h2e2 b9c7 h0g2 a9b9 i0h0 h9g7 c3c4 b7a7",
    "h2e2 h9g7 h0g2 c6c5 i0h0 i9h9 b0c2 b9c7",
    // Central cannon against same-side and opposite-side central cannons.
    "h2e2 h7e7 h0g2 h9g7 i0h0 i9h9 b0c2 b9c7",
    "h2e2 h7e7 h0g2 h9g7 i0h0 i9i8 h0h4 b9c7",
    "h2e2 b7e7 h0g2 b9c7 i0h0 a9b9 b0c2 h9g7",
    "h2e2 b7e7 h0g2 b9c7 b0c2 a9b9 i0h0 h9g7",
    // Central cannon against a single horse and against turtle cannons.
    "h2e2 b9c7 h0g2 c6c5 i0h0 a9b9 b0c2 h9g7",
    "h2e2 h9i7 h0g2 i9h9 i0h0 h7h5 b0c2 b9c7",
    // Three-step tiger.
    "h2e2 h9g7 h0g2 h7i7 i0h0 i9h9 b0c2 b9c7",
    // Elephant openings.
    "c0e2 h7e7 h0g2 h9g7 i0h0 i9h9 b0c2 b9c7",
    "c0e2 c6c5 b0c2 b9c7 a0b0 a9b9 h0g2 h9g7",
    "c0e2 g6g5 h0g2 h9g7 i0h0 i9h9 b0c2 b9c7",
    "c0e2 b9c7 h0g2 a9b9 i0h0 h9g7 b0c2 b7b3",
    // Pawn openings.
    "c3c4 b7c7 h2e2 b9a7 h0g2 a9b9 i0h0 h9g7",
    "c3c4 g6g5 b0c2 h9g7 h0g2 b9c7 i0h0 i9h9",
    "c3c4 h9g7 b0c2 g6g5 h0g2 b9c7 i0h0 i9h9",
    "c3c4 c6c5 b0c2 b9c7 h0g2 h9g7 i0h0 i9h9",
    "g3g4 h9g7 h0g2 g6g5 b0c2 b9c7 a0b0 a9b9",
    // Horse openings.
    "b0c2 g6g5 c3c4 h9g7 h0g2 b9c7 i0h0 i9h9",
    "h0g2 h7e7 c3c4 h9g7 b0c2 i9h9 i0h0 b9c7",
    "h0g2 c6c5 b2a2 b9c7 c3c4 c5c4 b0c2 h9g7",
    // Cross-palace and corner cannons.
    "h2d2 h9g7 h0g2 i9h9 i0h0 b9c7 b0c2 h7i7",
    "b2d2 h9g7 b0c2 i9h9 a0b0 b9c7 h0g2 b7b3",
    "h2f2 h9g7 h0g2 i9h9 i0h0 b9c7 b0c2 a9b9",
    // Edge cannon and advisor openings.
    "h2i2 h9g7 h0g2 i9h9 i0h0 b9c7 b0c2 a9b9",
    "f0e1 h9g7 h0g2 i9h9 i0h0 b9c7 b0c2 a9b9",
};

constexpr int kMarginCentipawns = 20;  // engine moves kept within this of the best
constexpr int kLineMargin = 60;        // a line's own move is dropped beyond this
constexpr int kAlternativeBudget = 2;  // plies stored from an alternative to a line
constexpr int kLineEndBudget = 4;      // plies stored past the end of a line

int ParseSquare(const char* s) {
  if (s[0] < 'a' || s[0] > 'i' || s[1] < '0' || s[1] > '9') return -1;
  return CChessUtil::COORD_XY(3 + (s[0] - 'a'), 12 - (s[1] - '0'));
}

std::vector<int> ParseLine(const std::string& text) {
  std::vector<int> mvs;
  for (std::size_t i = 0; i + 4 <= text.size(); i += 5) {
    int src = ParseSquare(text.c_str() + i), dst = ParseSquare(text.c_str() + i + 2);
    mvs.push_back(src < 0 || dst < 0 ? 0 : CChessUtil::MOVE(src, dst));
  }
  return mvs;
}

CChessPosition Replay(const std::vector<int>& path) {
  CChessPosition pos;
  pos.ParseFen(CChessDef::START_FEN);
  for (int mv : path) pos.makeMove(mv);
  return pos;
}

struct Job {
  std::vector<int> path;
  int budget;  // plies still stored from here (this one included)
  // The hand lines through this position: their remaining moves, the first
  // one played here.
  std::vector<std::vector<int>> lines;
};

std::vector<int> MirrorLine(const std::vector<int>& line) {
  std::vector<int> out;
  for (int mv : line) out.push_back(CChessUtil::MIRROR_MOVE(mv));
  return out;
}

struct Entry {
  std::int32_t lock;
  std::vector<std::pair<int, int>> moves;  // (move, weight), best first
};

// Scores the positions of a batch on worker threads; results keep the batch order.
std::vector<std::vector<RootRecord>> ScoreBatch(const std::vector<Job>& jobs, int depth,
                                                int threads) {
  std::vector<std::vector<RootRecord>> results(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      CChessPosition pos = Replay(jobs[i].path);
      CChessSearch search(pos);
      search.SetBook(nullptr);
      results[i] = search.scoreRootMoves(depth);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  return results;
}

int Weight(int best, int vl) { return std::max(1, 4 * (kMarginCentipawns - (best - vl)) + 8); }

constexpr const char* kUsage =
    "usage: bookgen [--assets DIR] [--out PATH] [--depth N] [--plies N] [--threads N]\n"
    "  --assets DIR  the project's assets folder (default: the nearest \"assets\"\n"
    "                folder above the executable)\n"
    "  --out PATH    the book file to write (default: DIR/book_data)\n"
    "  --depth N     search depth for each position (default: 6)\n"
    "  --plies N     length of the book's lines in plies (default: 12)\n"
    "  --threads N   search threads (default: the processor count)\n"
    "  --help        print this text\n";

// The nearest folder named "assets" beside the executable or one of its
// parents (the build tree lies inside the project).
std::optional<std::filesystem::path> FindAssets(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  if (ec) return std::nullopt;
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

// A whole number from 1 to 1000, or nothing.
std::optional<int> ParseCount(const char* text) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 1000) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, assets;
  int depth = 6, maxPlies = 12;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg != "--assets" && arg != "--out" && arg != "--depth" && arg != "--plies" &&
        arg != "--threads") {
      std::fprintf(stderr, "bookgen: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bookgen: %s needs a value\n%s", argv[i], kUsage);
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--assets") {
      assets = value;
    } else if (arg == "--out") {
      out = value;
    } else {
      std::optional<int> n = ParseCount(value);
      if (!n) {
        std::fprintf(stderr, "bookgen: %s wants a whole number from 1 to 1000, not \"%s\"\n",
                     arg.c_str(), value);
        return 2;
      }
      (arg == "--depth" ? depth : arg == "--plies" ? maxPlies : threads) = *n;
    }
  }
  if (out.empty()) {
    if (assets.empty()) {
      std::optional<std::filesystem::path> found = FindAssets(argv[0]);
      if (!found) {
        std::fprintf(stderr, "bookgen: no assets folder above the executable; use --assets\n");
        return 2;
      }
      assets = found->string();
    } else if (!std::filesystem::is_directory(assets)) {
      std::fprintf(stderr, "bookgen: %s is not a folder\n", assets.c_str());
      return 2;
    }
    out = (std::filesystem::path(assets) / "book_data").string();
  }
  xq::runtime::Log::SetConsole(false);
  CChessBook::SetBookResourceReader([] { return std::optional<std::string>(); });

  std::vector<Job> level;
  for (const char* text : kLines) {
    std::vector<int> line = ParseLine(text);
    CChessPosition pos;
    pos.ParseFen(CChessDef::START_FEN);
    for (int mv : line) {
      if (!pos.legalMove(mv) || !pos.makeMove(mv)) {
        std::fprintf(stderr, "bookgen: illegal move in line \"%s\"\n", text);
        return 1;
      }
    }
    level.push_back(Job{{}, maxPlies, {line}});
  }

  // Positions scored so far, by lock; a mirror image counts as the same.
  std::map<std::int32_t, Entry> entries;
  std::set<std::int32_t> known;
  for (int ply = 0; ply < maxPlies && !level.empty(); ++ply) {
    // Merge jobs that reach the same position: line moves and the larger budget win.
    std::vector<Job> batch;
    std::map<std::int32_t, std::size_t> inBatch;
    for (Job& job : level) {
      CChessPosition pos = Replay(job.path);
      std::int32_t lock = pos.zobristLock(), mirrorLock = pos.mirror().zobristLock();
      if (known.count(lock) != 0 || known.count(mirrorLock) != 0) continue;
      auto it = inBatch.find(lock);
      if (it == inBatch.end()) it = inBatch.find(mirrorLock);
      if (it == inBatch.end()) {
        inBatch[lock] = batch.size();
        batch.push_back(std::move(job));
        continue;
      }
      Job& kept = batch[it->second];
      kept.budget = std::max(kept.budget, job.budget);
      for (const auto& line : job.lines) {
        kept.lines.push_back(it->first == lock ? line : MirrorLine(line));
      }
    }
    std::vector<std::vector<RootRecord>> scores = ScoreBatch(batch, depth, threads);

    std::vector<Job> nextLevel;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const Job& job = batch[i];
      const std::vector<RootRecord>& rec = scores[i];
      if (rec.empty()) continue;
      const int best = rec.front().vl;
      const int keep = ply < 6 ? 3 : 2;
      Entry entry{Replay(job.path).zobristLock(), {}};
      for (const RootRecord& r : rec) {
        if (static_cast<int>(entry.moves.size()) >= keep || best - r.vl > kMarginCentipawns) break;
        entry.moves.emplace_back(r.mv, Weight(best, r.vl));
      }
      // The lines' own moves join unless the engine finds them clearly worse.
      std::map<int, std::vector<std::vector<int>>> linesByMove;
      for (const auto& line : job.lines) {
        int lineMove = line.front();
        bool listed = false;
        for (auto& m : entry.moves) listed = listed || m.first == lineMove;
        for (const RootRecord& r : rec) {
          if (!listed && r.mv == lineMove && best - r.vl <= kLineMargin) {
            entry.moves.emplace_back(lineMove, std::max(8, Weight(best, r.vl)));
            listed = true;
          }
        }
        if (listed && line.size() > 1) {
          linesByMove[lineMove].emplace_back(line.begin() + 1, line.end());
        }
      }
      known.insert(entry.lock);
      for (auto& [mv, weight] : entry.moves) {
        std::vector<int> path = job.path;
        path.push_back(mv);
        auto lines = linesByMove.find(mv);
        int budget;
        std::vector<std::vector<int>> rest;
        if (lines != linesByMove.end()) {
          rest = lines->second;
          budget = job.budget - 1;
        } else {
          // Past a line's end a few plies more, along an alternative to a line
          // fewer; off the lines the engine's tree goes on with its budget.
          bool lineEnd = false;
          for (const auto& line : job.lines) lineEnd = lineEnd || line.front() == mv;
          budget = job.budget - 1;
          if (lineEnd) {
            budget = std::min(budget, kLineEndBudget);
          } else if (!job.lines.empty()) {
            budget = std::min(budget, kAlternativeBudget);
          }
        }
        budget = std::min(budget, maxPlies - ply - 1);
        if (budget > 0) nextLevel.push_back(Job{std::move(path), budget, std::move(rest)});
      }
      entries[entry.lock] = std::move(entry);
    }
    std::fprintf(stderr, "ply %d: %zu positions scored, %zu in the book\n", ply, batch.size(),
                 entries.size());
    level = std::move(nextLevel);
  }

  std::vector<BookRow> rows;
  for (const auto& [lock, entry] : entries) {
    for (const auto& [mv, weight] : entry.moves) rows.push_back(BookRow{lock, mv, weight});
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "bookgen: cannot write %s\n", out.c_str());
    return 1;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    file << rows[i].lock << ',' << rows[i].mv << ',' << rows[i].weight
         << (i + 1 < rows.size() ? ",\n" : "\n");
  }
  std::fprintf(stderr, "bookgen: %zu rows for %zu positions written to %s\n", rows.size(),
               entries.size(), out.c_str());
  return file ? 0 : 1;
}
