#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "json/JToken.h"
#include "runtime/res/BoardArt.h"

using xq::json::JToken;
using xq::json::JTokenPtr;
using xq::runtime::BoardArt;

// The generated atlas in assets/art must match the geometry the app places
// pieces by; a board redrawn with other measures without updating BoardArt
// (or the reverse) shows here.
TEST(BoardArt, MatchesTheGeneratedBoardAtlas) {
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/art/Board.json");
  ASSERT_TRUE(in) << "assets/art/Board.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  JTokenPtr atlas = JToken::OptParse(text.str(), JTokenPtr());
  ASSERT_TRUE(atlas && atlas->IsObject());
  JTokenPtr grid = atlas["grid"];
  EXPECT_EQ(grid["left"]->OptInt(-1), BoardArt::kMargin);
  EXPECT_EQ(grid["top"]->OptInt(-1), BoardArt::kMargin);
  EXPECT_EQ(grid["cell"]->OptInt(-1), BoardArt::kCell);
  EXPECT_EQ(grid["files"]->OptInt(-1), BoardArt::kFiles);
  EXPECT_EQ(grid["ranks"]->OptInt(-1), BoardArt::kRanks);
  JTokenPtr board = atlas["sprites"]["board"];
  EXPECT_EQ(board["w"]->OptInt(-1), BoardArt::kWidth);
  EXPECT_EQ(board["h"]->OptInt(-1), BoardArt::kHeight);
}

TEST(BoardArt, CornerPointsSitOnTheMargin) {
  EXPECT_EQ(BoardArt::PointX(0), BoardArt::kMargin);
  EXPECT_EQ(BoardArt::PointY(0), BoardArt::kMargin);
  EXPECT_EQ(BoardArt::PointX(BoardArt::kFiles - 1), BoardArt::kWidth - BoardArt::kMargin);
  EXPECT_EQ(BoardArt::PointY(BoardArt::kRanks - 1), BoardArt::kHeight - BoardArt::kMargin);
}
