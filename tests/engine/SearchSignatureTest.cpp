// The engine's signature: the benchmark positions searched at a fixed depth,
// without book or time pressure and with a seeded random source. Any change
// to what the search visits or chooses shows up here at once; a change that
// only makes the search faster leaves every figure as it is.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/CChessSearch.h"

namespace xq::engine {
namespace {

using test::FromFen;

struct Signature {
  const char* fen;
  // Move and node count of a first search, then of a second search by the
  // same object, which starts from the hash table the first one left.
  int mv1;
  long long nodes1;
  int mv2;
  long long nodes2;
};

// The positions of the search benchmark: start, openings, middlegames, endgames.
const Signature kSignatures[] = {
    {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w", 43466, 104656, 42436, 57130},
    {"r1bakabr1/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN1C1N2/9/R1BAKAB1R w", 46019, 123532, 34197,
     2636},
    {"rnbakab1r/9/1c4nc1/p1p1p1p1p/9/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R b", 31081, 177539, 14907,
     1283},
    {"r2akab1r/9/1cn1b1n2/p1p1p3p/6p2/2P6/P3P1c1P/1CN1C1N2/9/R1BAKAB1R w", 46019, 69549, 46019,
     50421},
    {"2bakab2/9/2n1c1n2/p1r1p1p1p/9/2p3P2/P3P3P/2N1C1N2/4A4/R1B1KAB2 w", 41923, 61014, 50371,
     26742},
    {"3akab2/9/4b1n2/p3p1c1p/2p3p2/6P2/P1r1P3P/2N1B1N2/4A4/2BAK4 b", 35193, 19884, 35193, 2547},
    {"r1bakab2/9/2n1c1n2/p3p1p1p/2p4r1/9/P1P1P1P1P/2N1C1N2/R8/2BAKAB1R w", 48075, 304140, 46771,
     3398},
    {"4kab2/4a4/4b4/p3R3p/2p6/6B2/P3r3P/4B4/4A4/3AK4 w", 38759, 10064, 38759, 247},
    {"3ak4/4a4/4b4/9/9/9/9/4B4/4A4/2R1K4 w", 21957, 23275, 21957, 1628},
    {"4k4/4a4/9/9/9/9/4P4/9/9/4K4 w", 34711, 389, 34711, 24},
    {"3k5/9/9/9/9/9/9/9/4N4/4K4 w", 42423, 1031, 42423, 20},
    {"2bak4/4a4/9/9/4C4/9/9/9/9/3K5 w", 14199, 14643, 14199, 391},
    {"3k5/4a4/4b4/9/2R6/9/9/9/4p4/4K4 b", 30039, 2429, 14134, 449},
};

constexpr int kDepth = 6;
constexpr long long kTotalNodes = 1059061;

TEST(SearchSignature, BenchmarkPositionsKeepTheirMovesAndNodeCounts) {
  long long total = 0;
  for (const Signature& s : kSignatures) {
    CChessPosition pos = FromFen(s.fen);
    // A fresh object per position: the hash table lives on between the
    // searches of one object.
    CChessSearch search(pos);
    search.SetBook(nullptr);
    search.SetRandom(std::make_unique<SeededRandom>(7));
    // A clock that stands still: no time limit can cut an iteration short.
    search.SetClock([] { return 0.0; });
    EXPECT_EQ(search.searchMain(kDepth, 10000), s.mv1) << s.fen;
    EXPECT_EQ(search.allNodes, s.nodes1) << s.fen;
    total += search.allNodes;
    EXPECT_EQ(search.searchMain(kDepth, 10000), s.mv2) << s.fen << " (second search)";
    EXPECT_EQ(search.allNodes, s.nodes2) << s.fen << " (second search)";
    total += search.allNodes;
  }
  EXPECT_EQ(total, kTotalNodes);
}

}  // namespace
}  // namespace xq::engine
