/*
 * Checks how a game record turns move text into packed moves, finds the next recorded move after
 * the plies already played, and judges whether a move list can be played. The lookups take the
 * played plies as an argument or fetch them from a source function registered for the whole class,
 * so a test that registers one has to remove it again.
 */
#include <gtest/gtest.h>

#include "board/CChessRecord.h"
#include "json/JToken.h"
#include "json/JsonException.h"

namespace xq::board {
namespace {

using Moves = std::vector<int>;

// Each digit has 3 added, file first and rank second: "04-02" gives source 3 + 16 * 7 = 115 and
// target 3 + 16 * 5 = 83, packed as 115 + 256 * 83 = 21363.
TEST(CChessRecordTest, MoveTextDecodesFileTensAndRankUnits) {
  EXPECT_EQ(CChessRecord::DecodeMove("04-02"), 21363);  // x 3 y 7 to x 3 y 5
  EXPECT_EQ(CChessRecord::DecodeMove("89-80"), (11 + 16 * 12) + 256 * (11 + 16 * 3));
  auto list = json::JToken::Parse(R"([{"v": "04-02"}, {"v": "10-12"}])");
  EXPECT_EQ(CChessRecord::DecodeMoveList(*list), (Moves{21363, 52 + 256 * 84}));
  EXPECT_EQ(CChessRecord::DecodeMoveList(*json::JToken::Parse("{}")), std::nullopt);
}

TEST(CChessRecordTest, BadMoveTextFailsWithItsText) {
  struct Case {
    const char* text;
    const char* message;  // empty: the invalid-type error
  };
  const Case cases[] = {
      {"0402", "Move list format error: 0402"},
      {"04-02-03", "Move list format error: 04-02-03"},
      {"04-92", "Move list format error: 04-92"},  // file 9 is off the board
      {"04-04", "Move list format error: 04-04"},  // no move at all
      {"04-x2", ""},
      {"-02", ""},
      {"04-+2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The invalid-type handler stands first, so such an error is settled there and its text is not
    // compared.
    try {
      CChessRecord::DecodeMove(c.text);
      ADD_FAILURE() << "decoded";
    } catch (const json::JInvalidTypeException& e) {
      EXPECT_STREQ(c.message, "");
    } catch (const json::JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  auto noText = json::JToken::Parse(R"([{"v": 402}])");
  EXPECT_THROW(CChessRecord::DecodeMoveList(*noText), json::JInvalidTypeException);
}

TEST(CChessRecordTest, NextMoveFollowsThePlayedPlies) {
  // CheckInMove asks whether the played plies are a prefix of the record, NextMove for the entry
  // after them. At full length the two part: still on the record, yet nothing left to play.
  CChessRecord record("", Moves{11, 22, 33}, engine::GameResult::Mate, 0);
  struct Case {
    const char* name;
    Moves played;
    std::optional<int> next;
    bool inMove;
  };
  const Case cases[] = {
      {"no plies", {}, 11, true},
      {"on the record", {11, 22}, 33, true},
      {"diverged first move", {12}, std::nullopt, false},
      {"diverged later", {11, 23}, std::nullopt, false},
      {"at the end", {11, 22, 33}, std::nullopt, true},
      {"past the end", {11, 22, 33, 44}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.NextMove(c.played), c.next);
    EXPECT_EQ(record.CheckInMove(c.played), c.inMove);
  }
  CChessRecord noMoves("", std::nullopt, engine::GameResult::None, -1);
  EXPECT_EQ(noMoves.NextMove(Moves{}), std::nullopt);
  // With no recorded list there is nothing to diverge from, so a played ply still counts as on the
  // record.
  EXPECT_TRUE(noMoves.CheckInMove(Moves{5}));
  // The marker of an unsolved puzzle is no move to play.
  CChessRecord unsolved("", Moves{0}, engine::GameResult::Mate, 0);
  EXPECT_EQ(unsolved.NextMove(Moves{}), std::nullopt);
}

TEST(CChessRecordTest, BoardFormsReadTheRegisteredController) {
  CChessRecord record("", Moves{11, 22}, engine::GameResult::Mate, 0);
  CChessRecord::SetPlayedMovesSource(nullptr);
  EXPECT_EQ(record.NextMove(), std::nullopt);
  EXPECT_FALSE(record.CheckInMove());
  CChessRecord::SetPlayedMovesSource([] { return std::optional<Moves>(Moves{11}); });
  EXPECT_EQ(record.NextMove(), 22);
  EXPECT_TRUE(record.CheckInMove());
  CChessRecord::SetPlayedMovesSource([] { return std::optional<Moves>(); });
  EXPECT_EQ(record.NextMove(), std::nullopt);
  EXPECT_FALSE(record.CheckInMove());
  CChessRecord::SetPlayedMovesSource(nullptr);
}

TEST(CChessRecordTest, CheckMovesRefusesOffBoardAndIllegalMoves) {
  int cannon = CChessRecord::DecodeMove("77-47");
  EXPECT_EQ(CChessRecord::CheckMoves("", Moves{cannon}), "");
  // The repeat fails because the cannon has already left its source square.
  EXPECT_NE(CChessRecord::CheckMoves("", Moves{cannon, cannon}), "");
  // Adding 65536 leaves both square bytes unchanged, so this is refused only if the whole number's
  // range is checked.
  EXPECT_NE(CChessRecord::CheckMoves("", Moves{cannon + 65536}), "");
  EXPECT_NE(CChessRecord::CheckMoves("", Moves{-cannon}), "");
}

}  // namespace
}  // namespace xq::board
