/*
 * Checks the rank badge, the leaderboard row that contains one, and the sprite atlases both draw
 * from. The badge tests feed SeasonModule a small tier table; SetRankIcon picks the row for a
 * score, and ChangeSliderByEndGame animates from there. The row tests build on the same fixture,
 * pass JSON records to UpdateCell and read the widgets back; the static RankDialog::Type decides
 * which score a row shows. Widgets are built by hand, and animations advance only as the test
 * driver steps. The atlas test stands apart and reads the shipped assets directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/support/TestClient.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "lobby/LobbyModules.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankIcon.h"
#include "lobby/rank/RankListItem.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Tween.h"

namespace xq::lobby {
namespace {

using runtime::GameObject;

// Two tiers of eleven rows a hundred wide: 101 from 0 to 1099, 102 from 1100.
std::string Tiers() {
  std::string values;
  for (int tier = 0; tier < 2; tier++) {
    for (int star = 0; star <= 10; star++) {
      if (!values.empty()) values += ",";
      // For the second tier's first row, tier 1 and star 0 give [102,1100,100,0]. Star 10 of the
      // first tier starts at 1000, so the scores run on across the tiers without a gap.
      values += "[" + std::to_string(101 + tier) + "," + std::to_string((tier * 11 + star) * 100) +
                ",100," + std::to_string(star) + "]";
    }
  }
  return R"({"SeasonRank": {"Columns": ["RankType", "Score", "UpNeedScore", "Star"], "Values": [)" +
         values + "]}}";
}

// Sets up a client with the lobby's modules and a badge put together by hand, whose tier rows come
// from Tiers().
class RankIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    // Points the resources at the source tree's assets, before the client or the badge can load
    // anything.
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    runtime::TweenEngine::Reset();
    core::NeighbourFactories n;
    // Supplies the lobby's own SeasonModule, which the cast below relies on.
    AddLobbyModules(n);
    client_ = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver_);
    season_ = dynamic_cast<SeasonModule*>(client_->Season);
    ASSERT_TRUE(season_);
    framework::JsonLiteDB db;
    ASSERT_TRUE(db.Load(Tiers()));
    // Comes after the client's initialisation, so that the test's rows are the ones in effect when
    // the badge looks up a score.
    season_->Init(db, nullptr);

    root_ = GameObject::Create("Canvas");
    root_->AddComponent<runtime::Canvas>();
    GameObject* badge = GameObject::Create("RankIcon", root_);
    icon_ = badge->AddComponent<RankIcon>();
    icon_->rankIcon = GameObject::Create("Tier", badge)->AddComponent<runtime::Image>();
    icon_->rankName = GameObject::Create("Name", badge)->AddComponent<runtime::Image>();
    icon_->scoreSlider = GameObject::Create("Bar", badge)->AddComponent<runtime::Image>();
    // The slots form two rows of five: slots 0 to 4 serve stars 0 to 4, and slots 5 to 9 serve
    // stars 5 to 10.
    for (int j = 0; j < RankIcon::kStars; j++) {
      GameObject* slot = GameObject::Create("Star" + std::to_string(j), badge);
      RankStar* star = slot->AddComponent<RankStar>();
      star->grayStar = GameObject::Create("Gray", slot);
      star->lightStar = GameObject::Create("Light", slot);
      icon_->RankStars[j] = star;
    }
  }
  void TearDown() override {
    GameObject::Destroy(root_);
    // Drops the tweens still running, so that none reaches into the next test.
    runtime::TweenEngine::Reset();
    core::Client::Destroy();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }
  // Steps until `seconds` have passed since the last call.
  void Run(double seconds) {
    // The small margin absorbs rounding in the summed steps: 0.31 seconds should take 31 steps,
    // and a sum just below 0.31 would otherwise add one more.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) driver_.Step(0.01);
  }
  // '.' hidden slot, 'o' shown unlit, '*' shown lit.
  std::string Stars() const {
    std::string out;
    for (const auto& s : icon_->RankStars) {
      // Hidden is tested first, so a slot that is off reads '.' whether its star is lit or not.
      out += !s->gameObject().activeSelf() ? '.' : s->Lit() ? '*' : 'o';
    }
    return out;
  }
  float Fill() const { return icon_->scoreSlider->fillAmount(); }

  runtime::TestDriver driver_;
  runtime::ScopedMemoryPrefs prefs_;
  core::Client* client_ = nullptr;
  SeasonModule* season_ = nullptr;
  GameObject* root_ = nullptr;
  RankIcon* icon_ = nullptr;
};

TEST_F(RankIconTest, BadgeShowsTheTierRowOfTheScore) {
  struct Case {
    int32_t score;
    const char* stars;
    float fill;
    const char* sprite;
  };
  // The fill is the distance into the row over the row's width: 450 lies in the row from 400, so
  // 50 / 100 gives 0.5. Star 5 already moves to the second row of slots, with none lit, because
  // that row lights Star - 5 slots.
  const Case cases[] = {
      {450, "****o.....", 0.5f, "i_rank_101"},   // Star 4: the first row, four lit
      {500, ".....ooooo", 0.0f, "i_rank_101"},   // Star 5: the second row, none lit
      {1050, ".....*****", 0.5f, "i_rank_101"},  // Star 10: the second row full
      {0, "ooooo.....", 0.0f, "i_rank_101"},
      {-30, "ooooo.....", 0.0f, "i_rank_101"},  // below the first row: the first row
      {1100, "ooooo.....", 0.0f, "i_rank_102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    icon_->SetRankIcon(c.score);
    EXPECT_EQ(Stars(), c.stars);
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(icon_->rankIcon->spriteName(), c.sprite);
    // Skipping the seven characters of "i_rank_" leaves the tier, so i_rank_101 pairs with
    // t_rank_101.
    EXPECT_EQ(icon_->rankName->spriteName(), std::string("t_rank_") + (c.sprite + 7));
    // The badge keeps the score as it was given: -30 is drawn as the first row but still reads
    // back as -30.
    EXPECT_EQ(icon_->score(), c.score);
  }
}

TEST_F(RankIconTest, ScoreChangesMoveTheBarAndTheStars) {
  struct Case {
    const char* name;
    int32_t score;
    int32_t change;
    const char* starsAfterCrossing;  // null: no crossing
    float endFill;
    const char* endStars;
    const char* endSprite;
  };
  // The score is the one before the game and the change is added to it. 520 + 100 = 620 lies in
  // the row from 600 with Star 6: one slot lit in the second row and a fill of 0.2. 1120 - 50 =
  // 1070 falls back to tier 101's row from 1000, with Star 10, five lit and a fill of 0.7.
  const Case cases[] = {
      {"inside the row", 420, 50, nullptr, 0.7f, "****o.....", "i_rank_101"},
      {"up one row", 520, 100, ".....*oooo", 0.2f, ".....*oooo", "i_rank_101"},
      {"down one row", 620, -100, ".....ooooo", 0.2f, ".....ooooo", "i_rank_101"},
      {"up across a tier", 1050, 100, "ooooo.....", 0.5f, "ooooo.....", "i_rank_102"},
      {"down across a tier", 1120, -50, ".....*****", 0.7f, ".....*****", "i_rank_101"},
      // Two rows at once: one crossing, then the final row's own stars and fill.
      {"up across two rows", 620, 250, ".....***oo", 0.7f, ".....***oo", "i_rank_101"},
      {"down across two rows", 820, -250, ".....ooooo", 0.7f, ".....ooooo", "i_rank_101"},
      {"up from the last row across a tier and a row", 1020, 200, "*oooo.....", 0.2f, "*oooo.....",
       "i_rank_102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous case's tweens, which would go on moving the same bar.
    runtime::TweenEngine::Reset();
    icon_->SetRankIcon(c.score);
    // A copy, because the badge's own row may be replaced while the change plays.
    const auto before = *icon_->data();
    icon_->ChangeSliderByEndGame(c.change);
    if (c.starsAfterCrossing) {
      // Just past the first leg: the bar has reached the end of its old row and has set off again
      // from the opposite end.
      Run(0.31);
      EXPECT_EQ(Stars(), c.starsAfterCrossing);
      // Going up, the fill must be under 0.2; going down, it must be over 0.8.
      EXPECT_LT(c.change > 0 ? Fill() : 1 - Fill(), 0.2f);  // emptied (filled) and moving again
    }
    // Brings the total to about a second, enough for the second leg to finish as well.
    Run(0.7);
    EXPECT_NEAR(Fill(), c.endFill, 1e-4);
    EXPECT_EQ(Stars(), c.endStars);
    EXPECT_EQ(icon_->rankIcon->spriteName(), c.endSprite);
    // Only a tier change redraws the badge's row.
    if (std::string(c.name).find("tier") == std::string::npos) {
      // After "up one row" the bar and stars show the row from 600, but data() is still the row
      // from 500. The check is chosen by the word "tier" in the case's name, so renaming a case
      // can switch it on or off.
      EXPECT_EQ(icon_->data()->Score, before.Score);
    }
  }
}

TEST_F(RankIconTest, ANewStarPopsFromLargerToItsSize) {
  // 520 has Star 5 with nothing lit, and 620 has Star 6, so the new star is slot 5, the first of
  // the second row.
  icon_->SetRankIcon(520);
  icon_->ChangeSliderByEndGame(100);
  Run(0.31);
  runtime::RectTransform& star = icon_->RankStars[5]->lightStar->transform();
  EXPECT_GT(star.localScale().x, 1.1f);
  // Enough time for the pop to finish; the scale must then be back at 1, or the star would stay
  // enlarged.
  Run(0.4);
  EXPECT_FLOAT_EQ(star.localScale().x, 1.0f);
}

// A leaderboard row with its place, plate, win rate, score and badge.
class RankListItemTest : public RankIconTest {
 protected:
  // The base goes first, since the row hangs under its root and uses its badge.
  void SetUp() override {
    RankIconTest::SetUp();
    GameObject* row = GameObject::Create("Row", root_);
    item_ = row->AddComponent<RankListItem>();
    item_->crown = GameObject::Create("Crown", row)->AddComponent<runtime::Image>();
    item_->notCrownNode = GameObject::Create("NotCrown", row);
    // The label is a child of the node shown when there is no crown, so hiding that node hides the
    // number too.
    item_->rankNumLabel =
        GameObject::Create("Number", item_->notCrownNode.get())->AddComponent<runtime::Text>();
    item_->noRank = GameObject::Create("NoRank", row);
    GameObject* plate = GameObject::Create("Player", row);
    item_->player = plate->AddComponent<game::PlayerIconItem>();
    item_->player->nickname = GameObject::Create("Name", plate)->AddComponent<runtime::Text>();
    item_->rateLabel = GameObject::Create("Rate", row)->AddComponent<runtime::Text>();
    item_->scoreLabel = GameObject::Create("Score", row)->AddComponent<runtime::Text>();
    // The row drives the base fixture's badge by reference, so Stars() and icon_ show what
    // UpdateCell did to it.
    item_->rankIcon = icon_;
  }
  void TearDown() override {
    // The list kind is static and outlives the fixture, so it goes back to 1 for the next test.
    RankDialog::Type = 1;
    RankIconTest::TearDown();
  }
  // The members are appended after the name, so a non-empty string has to start with a comma, as
  // in , "index": 4.
  static json::JObjectPtr Row(const std::string& members) {
    return json::JObject::Parse(R"({"id": 5, "name": "Wang")" + members + "}");
  }
  RankListItem* item_ = nullptr;
};

TEST_F(RankListItemTest, PlaceShowsACrownANumberOrTheNotRankedMark) {
  struct Case {
    int index;
    bool crown;
    const char* sprite;
    bool number;
    const char* text;
    bool noRank;
  };
  // 1 and 3 are the ends of the crowned places and 4 is the first numbered one. Zero and negative
  // places both mean not ranked.
  const Case cases[] = {
      {1, true, "crown_1", false, "", false}, {3, true, "crown_3", false, "", false},
      {4, false, "", true, "4", false},       {120, false, "", true, "120", false},
      {0, false, "", false, "", true},        {-1, false, "", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The same row serves every case, so an earlier number must not be mistaken for one written
    // now.
    item_->rankNumLabel->SetText("");
    item_->UpdateCell(Row(R"(, "index": )" + std::to_string(c.index)));
    EXPECT_EQ(item_->crown->gameObject().activeSelf(), c.crown);
    if (c.crown) {
      EXPECT_EQ(item_->crown->spriteName(), c.sprite);
    }
    // This node also shows for a player without a place. The number label must then be hidden by
    // itself, which is why the next check looks at both.
    EXPECT_EQ(item_->notCrownNode->activeSelf(), !c.crown);
    // The number sits inside the node shown from place 4 on.
    EXPECT_EQ(item_->notCrownNode->activeSelf() && item_->rankNumLabel->gameObject().activeSelf(),
              c.number);
    EXPECT_EQ(item_->rankNumLabel->text(), c.text);
    EXPECT_EQ(item_->noRank->activeSelf(), c.noRank);
    EXPECT_EQ(item_->player->nickname->text(), "Wang");
  }
}

TEST_F(RankListItemTest, WinRateIsAWholePercentage) {
  struct Case {
    const char* games;
    const char* rate;
  };
  // Draws count as games: 7 of 10 gives 70. 2 of 3 is 66.67 and is cut to 66, not rounded up. With
  // no counts at all the rate is 0, with no division by an empty total.
  const Case cases[] = {
      {R"(, "win": 7, "lose": 2, "draw": 1)", "70"}, {R"(, "win": 2, "lose": 1)", "66"}, {"", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.games);
    item_->UpdateCell(Row(std::string(R"(, "index": 2)") + c.games));
    EXPECT_EQ(item_->rateLabel->text(),
              framework::LocalizedUtil::t("RANK_LIST_ITEM_UPDATE_VIEW") + " " + c.rate + "%");
  }
}

TEST_F(RankListItemTest, ScoreColumnFollowsTheListKind) {
  // The four values differ, so a score taken from the wrong member shows up in the label.
  const std::string full = R"(, "index": 2, "rScore": 1500, "nScore": 1300, "fans": 12,
                              "sScore": 450)";
  struct Case {
    const char* name;
    int type;
    std::string members;
    const char* score;
    int32_t badgeScore;  // the badge's score afterwards
  };
  // An absent value is treated differently by kind: chess power and score clear the label, fans
  // shows 0, and season leaves the label alone, as does a kind outside 1 to 4. Only the season
  // list passes its score on to the badge.
  const Case cases[] = {
      {"chess power", 1, full, "1500", 0},
      {"score", 2, full, "1300", 0},
      {"fans", 3, full, "12", 0},
      {"season", 4, full, "450", 450},
      {"chess power absent", 1, R"(, "index": 2)", "", 0},
      {"score absent", 2, R"(, "index": 2)", "", 0},
      {"fans absent", 3, R"(, "index": 2)", "0", 0},
      {"season absent: untouched", 4, R"(, "index": 2, "rScore": 1500)", "before", 0},
      {"another kind: untouched", 5, full, "before", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankDialog::Type = c.type;
    // The badge and the label are shared by the cases, so both get a known start; "before" remains
    // only if UpdateCell leaves the label alone.
    icon_->SetRankIcon(0);
    item_->scoreLabel->SetText("before");
    item_->UpdateCell(Row(c.members));
    EXPECT_EQ(item_->scoreLabel->text(), c.score);
    EXPECT_EQ(icon_->score(), c.badgeScore);
  }
  // Season score 450 lies in the row from 400 with Star 4, so passing it on must also redraw the
  // badge, with four slots lit.
  RankDialog::Type = 4;
  icon_->SetRankIcon(0);
  item_->UpdateCell(Row(full));
  EXPECT_EQ(Stars(), "****o.....");
}

TEST_F(RankIconTest, WithoutTierRowsTheBadgeHidesAndAZeroBandIsFull) {
  framework::JsonLiteDB empty;
  // The table exists but has no rows, so a lookup finds nothing for any score.
  ASSERT_TRUE(empty.Load(R"({"SeasonRank": {"Columns": ["RankType", "Score"], "Values": []}})"));
  season_->Init(empty, nullptr);
  icon_->SetRankIcon(300);
  EXPECT_FALSE(icon_->gameObject().activeSelf());
  icon_->ChangeSliderByEndGame(30);  // nothing to animate
  // Runs as long as a normal animation would, to show that the call without a row left nothing
  // behind that fails later.
  Run(0.7);

  framework::JsonLiteDB flat;
  // Both rows have a width of 0, which cannot serve as a divisor for the fill; such a row counts
  // as full.
  ASSERT_TRUE(flat.Load(
      R"({"SeasonRank": {"Columns": ["RankType", "Score", "UpNeedScore", "Star"],
          "Values": [[101, 0, 0, 0], [102, 500, 0, 0]]}})"));
  season_->Init(flat, nullptr);
  icon_->SetRankIcon(300);
  // The earlier lookup hid the badge, so finding a row again has to show it.
  EXPECT_TRUE(icon_->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  // 300 + 30 stays below 500 and so in the same row; the animation meets the zero width too and
  // must also end full.
  icon_->ChangeSliderByEndGame(30);
  Run(0.7);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

}  // namespace
}  // namespace xq::lobby

namespace xq::lobby {
namespace {

// The badge's pictures ship: tier badges, crowns, stars and the bar, and the
// tier names in both languages.
TEST(RankArt, AtlasesHoldEverySpriteTheBadgeAndTheRowsName) {
  // There is no fixture here, so the test points the resource manager at the shipped assets itself
  // and drops it at the end.
  runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  runtime::ResManager::Reset(paths);
  struct Case {
    std::string atlas;
    std::vector<std::string> sprites;
  };
  std::vector<std::string> icons = {"crown_1",  "crown_2", "crown_3", "star_on",
                                    "star_off", "bar_bg",  "bar_fill"};
  std::vector<std::string> names;
  // Covers five tiers, 101 to 105, where the badge tests' own table has only two.
  for (int tier = 101; tier <= 105; tier++) {
    icons.push_back("i_rank_" + std::to_string(tier));
    names.push_back("t_rank_" + std::to_string(tier));
  }
  // The icons are shared by both languages, while the tier names are pictures of text and need one
  // atlas each for zh and en.
  const Case cases[] = {{RankIcon::kIconAtlas, icons},
                        {std::string("zh/") + RankIcon::kNameAtlas, names},
                        {std::string("en/") + RankIcon::kNameAtlas, names}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atlas);
    runtime::AssetPtr a = runtime::ResManager::Ins().Load(c.atlas + ".json");
    ASSERT_TRUE(a);
    // Parsed from the atlas's JSON, so a missing sprite is reported by name without drawing a
    // badge.
    auto sheet = runtime::ParseSpriteSheet(c.atlas, std::string(a->text()), a->file());
    ASSERT_TRUE(sheet);
    for (const std::string& s : c.sprites) EXPECT_TRUE(sheet->Find(s)) << s;
  }
  runtime::ResManager::Drop();
}

}  // namespace
}  // namespace xq::lobby
