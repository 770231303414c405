// The endgame chapter board and both map editions: chapter states from the
// progress, the level points in the map's order with their flags, the
// scroll rule per scale and row number, the map pictures of the alternative
// edition, and the television focus item's target, glide and click.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/endgame/EndGameBook.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/support/RecordingNetwork.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/GameBoard.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/chapter/EndGameMapBoard.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardPartsFixture.h"
#include "json/JToken.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Scene.h"

namespace xq::game {
namespace {

using json::JObject;
using runtime::GameObject;
using runtime::RectTransform;

// Opens the chapter and map boards on the fixture's UI stack, with the model, the VIP flag and the
// opening of a game routed to the members below. No game is played: a started level just ends up
// in opened_.
class EndGameChapterBoardTest : public testing::BoardPartsFixture {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    GameBoard::RegisterComponents();
    core::AutoAudioBtn::RegisterType();
    EndGameChapterBoard::Register();
    // The seams are shared by the whole process and these lambdas capture the fixture, so TearDown
    // has to reset them.
    DailyEndGameSeams& s = DailyEndGameSeams::Ins();
    s.Model = [this] { return &model_; };
    s.IsVip = [this] { return vip_; };
    s.OpenBoard = [this](const board::GameInfo& info) { opened_.push_back(info); };
    // The book keeps hold of this very object, so Progress edits it in place. Pointing progress_
    // at a new object would leave the book reading the old one.
    model_.Book().SetProgress(progress_);
    // The screens fill the screen.
    stack->gameObject().AddComponent<runtime::Canvas>();
  }
  void TearDown() override {
    framework::FocusManager::TVMode = false;
    if (framework::FocusManager* f = framework::FocusManager::Existing()) f->SetEnable(false);
    DailyEndGameSeams::Reset();
    runtime::Scene::Ins().SetScreenSize(720, 1280);
    runtime::ResManager::Drop();
  }
  // Replaces the whole progress, an object of chapter number to level number. Chapters left out
  // lose their entry, so "{}" is a fresh player. A board that is already open is resumed by the
  // tests to make it read the change.
  void Progress(const std::string& json) {
    progress_->Clear();
    const json::JObjectPtr parsed = JObject::Parse(json);
    for (const json::JTokenPtr& item : *parsed) progress_->Put(item->Name(), item->Copy());
  }
  // Returns the first component of the type among the topmost group's instances, or null if there
  // is no group or no match. Items without an instance yet are passed over.
  template <class T>
  T* Top() {
    if (framework::UIGroup* g = stack->TopGroup())
      for (auto& item : g->items)
        if (item.Instance)
          if (auto* c = item.Instance->GetComponent<T>()) return c;
    return nullptr;
  }
  EndGameChapterBoard* OpenChapters() {
    stack->Cover({EndGameChapterBoard::kUIName}, false,
                 framework::MakeArgs(model_.Book().LoadChapters()));
    // The list binds its cells once the screen has been laid out.
    driver.Steps(2);
    return Top<EndGameChapterBoard>();
  }
  // Reads back what the cells show, one number a row: 0 locked, 1 under way, 2 passed. A row
  // without a cell or item gives -1, so the comparison fails instead of the test crashing.
  std::vector<int> States(EndGameChapterBoard* b) {
    std::vector<int> out;
    runtime::SimpleScroller* list = b->CurrentScroll();
    for (int row = 0; row < list->DataCount(); ++row) {
      GameObject* cell = list->CellForRow(row);
      auto* item = cell ? cell->GetComponent<EndGameChapterItem>() : nullptr;
      if (!item) {
        out.push_back(-1);
        continue;
      }
      // With neither the lock nor the going mark active the state counts as passed; the check
      // below confirms that the passed mark is really there.
      const int state = item->lockObj->activeSelf() ? 0 : item->goingObj->activeSelf() ? 1 : 2;
      // Exactly one mark, and the title for every open chapter.
      EXPECT_EQ(item->lockObj->activeSelf() + item->goingObj->activeSelf() +
                    item->passedObj->activeSelf(),
                1);
      EXPECT_EQ(item->title->activeSelf(), state != 0);
      out.push_back(state);
    }
    return out;
  }
  // A point's look: 'L' locked, 'C' current, 'S' solved, '-' hidden.
  static char Look(const EndGameMapPoint& p) {
    if (!p.gameObject().activeSelf()) return '-';
    // In the standard edition a hidden flag means locked. The KLMB edition keeps the flag visible
    // on locked points, so its board is checked without this helper.
    if (!p.flagSp->gameObject().activeSelf()) {
      EXPECT_FALSE(p.button->interactable());
      return 'L';
    }
    EXPECT_TRUE(p.button->interactable());
    return p.flagSp->sprite().name == p.flag1 ? 'C' : 'S';
  }
  // One letter a point in list order: "SSSCLLLL-" is levels 1 to 3 solved, 4 current, 5 to 8
  // locked and a spare ninth slot.
  static std::string Looks(const EndGameMapBoardBase& b) {
    std::string out;
    for (const auto& p : b.list) out += Look(*p);
    return out;
  }

  // A map of one row named `row` with seven slots, on a board of the given
  // size, for chapter 2 (nine levels).
  template <class Board>
  Board* HandMap(const std::string& row, float width, float height) {
    // The root stays inactive until the end, so that mapContent and mapPoint are set before the
    // board becomes active.
    GameObject* root = Node("Map", nullptr, false);
    root->transform().SetSizeDelta({width, height});
    auto* b = root->AddComponent<Board>();
    GameObject* map = Node("Content", root);
    map->transform().SetSizeDelta({720, 2000});
    GameObject* r = Node(row, map);
    // The expected offsets start from this 300: at scale 2 it gives -600.
    r->transform().SetAnchoredPosition({0, 300});
    for (int s = 0; s < 7; ++s) {
      GameObject* slot = Node("Slot" + std::to_string(s), r);
      auto* focus = slot->AddComponent<MapPointFocusItem>();
      focus->mapRect = &map->transform();
    }
    // The point sits under the root rather than in a slot, stays inactive and is handed over as
    // mapPoint. The points the tests look at are those in the board's list.
    GameObject* point = Node("Point", root);
    point->AddComponent<runtime::Image>();
    auto* p = point->AddComponent<EndGameMapPoint>();
    p->button = point->AddComponent<runtime::Button>();
    p->flagSp = Node("Flag", point)->AddComponent<runtime::Image>();
    p->descLabel = Node("Label", point)->AddComponent<runtime::Text>();
    p->flag1 = "flag_current";
    p->flag2 = "flag_passed";
    p->flagAtlas = "art/EndGameMap";
    point->SetActive(false);
    b->mapContent = &map->transform();
    b->mapPoint = p;
    root->SetActive(true);
    return b;
  }

  RecordingNetwork net_;
  EndGameModel model_;
  json::JObjectPtr progress_ = JObject::New();
  bool vip_ = false;
  // The games that clicks have asked for, in order; an unchanged size shows that a click was
  // ignored.
  std::vector<board::GameInfo> opened_;
};

TEST_F(EndGameChapterBoardTest, ChaptersShowTheirStateFromTheProgress) {
  struct Case {
    const char* progress;
    std::vector<int> states;
  };
  // The stored number is the level to play next. Chapter 1 has eight levels, so 3 is under way and
  // 9 is passed; chapter 2 has nine and needs 10. An entry of 0 still counts as locked.
  const Case cases[] = {
      // The first chapter is open without any entry.
      {"{}", {1, 0, 0, 0}},
      {R"({"1": 3, "2": 1})", {1, 1, 0, 0}},
      // Beyond the last level, and the old "above 90" form, are passed.
      {R"({"1": 9, "2": 10, "3": 91, "4": 0})", {2, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    Progress(c.progress);
    EndGameChapterBoard* b = OpenChapters();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(States(b), c.states);
    // Closed here so that Top finds the next case's board and not this one.
    stack->Back(true);
  }
}

TEST_F(EndGameChapterBoardTest, TheBoardPicksItsListLoadsTheDailyPanelAndReloadsOnResume) {
  // Portrait runs without VIP and landscape with it, so two passes cover both values of each.
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape);
    runtime::Scene::Ins().SetScreenSize(landscape ? 1920 : 720, landscape ? 1080 : 1280);
    vip_ = landscape;
    // Both passes share the network, so the first pass's queries have to go before the second
    // counts its own.
    net_.calls.clear();
    Progress("{}");
    EndGameChapterBoard* b = OpenChapters();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LandscapeScorll->gameObject().activeSelf(), landscape);
    EXPECT_EQ(b->PortraitScroll->gameObject().activeSelf(), !landscape);
    EXPECT_EQ(b->CurrentScroll()->DataCount(), 4);
    EXPECT_EQ(b->sprVip->activeSelf(), vip_);
    EXPECT_EQ(net_.Actions(), std::vector<std::string>{"EndGame.Query"});
    // The chapter pictures.
    auto* first = b->CurrentScroll()->CellForRow(0)->GetComponent<EndGameChapterItem>();
    EXPECT_EQ(first->bg->sprite().name, "Img1");
    EXPECT_EQ(first->chapterNameLabel->text(), "Chapter 1");

    // Play unlocked chapter 2 meanwhile: the resumed board shows it.
    Progress(R"({"2": 1})");
    b->OnUIResume(true);
    driver.Step();
    EXPECT_EQ(States(b), (std::vector<int>{1, 1, 0, 0}));
    // Opening sent the first query and the resume adds the second.
    EXPECT_EQ(net_.Actions().size(), 2u);
    stack->Back(true);
    // Going back must also clear the static Group, not just take the board off the stack.
    EXPECT_FALSE(EndGameChapterBoard::Group);
  }
}

TEST_F(EndGameChapterBoardTest, MapPointsFollowTheLayoutOrderAndTheProgress) {
  struct Case {
    const char* progress;
    std::string looks;  // levels 1 to 8, then the spare ninth slot
    int scrolledLevel;
  };
  // Chapter 1 has eight levels. Progress 4 solves levels 1 to 3 and makes 4 current; 9 is one past
  // the end, so no point is current and the map stays at level 8.
  const Case cases[] = {
      {"{}", "CLLLLLLL-", 1},
      {R"({"1": 4})", "SSSCLLLL-", 4},
      // All solved: every point solved, the map at the last level.
      {R"({"1": 9})", "SSSSSSSS-", 8},
      {R"({"1": 95})", "SSSSSSSS-", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    Progress(c.progress);
    EndGameMapBoard::Show(model_.Book().LoadChapter(1), "Chapter 1");
    driver.Step(0);
    EndGameMapBoard* b = Top<EndGameMapBoard>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->list.size(), 9u);
    EXPECT_EQ(Looks(*b), c.looks);
    // Level 1 is the first slot of the last row; the rows go upwards.
    RectTransform* firstRow = b->list[0]->transform().parent()->parent();
    // A point's parent is its slot and its grandparent the row. Level 1 is in the row with the
    // highest sibling index, while level 6 is in the row at index 0.
    EXPECT_EQ(firstRow->GetSiblingIndex(), b->mapContent->childCount() - 1);
    EXPECT_EQ(b->list[0]->transform().parent()->GetSiblingIndex(), 0);
    EXPECT_EQ(b->list[5]->transform().parent()->parent()->GetSiblingIndex(), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b->list[i]->level->Index(), i + 1);
    // The spare slot's point stays in the list without a level, and its focus item is disabled.
    EXPECT_FALSE(b->list[8]->level);
    EXPECT_FALSE(b->list[8]
                     ->transform()
                     .parent()
                     ->gameObject()
                     .GetComponent<MapPointFocusItem>()
                     ->enabled());
    EXPECT_EQ(b->list[0]->descLabel->text(), "Level 1");
    // Scrolled to the current level's row.
    RectTransform* row = b->list[c.scrolledLevel - 1]->transform().parent()->parent();
    // Here the offset is just the row's position, scaled and negated. The scroll test below covers
    // the cases that add a share for the slot.
    EXPECT_FLOAT_EQ(b->mapContent->anchoredPosition().y,
                    -(row->anchoredPosition().y * EndGameMapBoard::contentScale));
    stack->Back(true);
  }
}

TEST_F(EndGameChapterBoardTest, AMapComingBackShowsTheNextLevelWithoutRebuilding) {
  Progress(R"({"1": 2})");
  EndGameMapBoard::Show(model_.Book().LoadChapter(1), "Chapter 1");
  driver.Step(0);
  EndGameMapBoard* b = Top<EndGameMapBoard>();
  ASSERT_NE(b, nullptr);
  // Kept to prove by its address that the resume and the second showing reuse the points.
  EndGameMapPoint* second = b->list[1].get();
  EXPECT_EQ(Looks(*b), "SCLLLLLL-");
  // A click starts the level as a puzzle on the game board.
  second->button->onClick.Invoke();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].Mode, engine::GameMode::LocalEndGame);
  // The level object itself is handed over as the record, so the pointers must match.
  EXPECT_EQ(opened_[0].Record.get(), second->level.get());
  Progress(R"({"1": 3})");
  b->OnUIResume(true);
  EXPECT_EQ(Looks(*b), "SSCLLLLL-");
  EXPECT_EQ(b->list[1].get(), second);
  // Shown again for another chapter, the same points take its levels.
  b->OnUIShowArgs(model_.Book().LoadChapter(2), "Chapter 2");
  EXPECT_EQ(b->list[1].get(), second);
  EXPECT_EQ(second->level->Chapter()->Index(), 2);
  // Chapter 2 has nine levels, so the slot that was spare for chapter 1 now shows its point.
  EXPECT_TRUE(b->list[8]->gameObject().activeSelf());
}

TEST_F(EndGameChapterBoardTest, ScrollOffsetsFollowTheScaleTheSlotAndTheRowNumber) {
  constexpr float H = 1280;
  struct Case {
    const char* row;
    float width;  // of the game area: the scale is width / 720
    int slot;     // of the current level
    float standard, klmb;
  };
  // The base is -300 times the scale, less a share of the height for some slots. Row_5 at width
  // 1440 and slot 3 gives -600 - 0.2 * 3 * 1280 = -1368 on the standard board and just -600 on the
  // other. Neighbouring cases sit on either side of a limit, such as slots 4 and 5 at scale 1.5.
  const Case cases[] = {
      {"Row_1", 720, 5, -300, -300 - 0.5f * H},
      {"Row_1", 1080, 5, -450 - 0.5f * H, -450 - 0.5f * H},
      {"Row_1", 1080, 4, -450, -450},
      {"Row_5", 1440, 2, -600, -600},
      {"Row_5", 1440, 3, -600 - 0.2f * 3 * H, -600},
      {"Row_4", 1440, 3, -600, -600},
      {"Row_4", 1440, 4, -600 - 0.4f * 4 * H, -600},
      {"Row_4", 1440, 6, -600 - 0.4f * 6 * H, -600 - 0.5f * H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.width) + " " + std::to_string(c.slot));
    // Slots count from 0 and levels from 1, so slot 5 becomes current by storing 6.
    Progress(R"({"2": )" + std::to_string(c.slot + 1) + "}");
    EndGameMapBoard* standard = HandMap<EndGameMapBoard>(c.row, c.width, H);
    standard->OnUIShowArgs(model_.Book().LoadChapter(2), "");
    EXPECT_FLOAT_EQ(EndGameMapBoard::contentScale, c.width / 720);
    EXPECT_FLOAT_EQ(standard->mapContent->localScale().x, c.width / 720);
    EXPECT_FLOAT_EQ(standard->mapContent->anchoredPosition().y, c.standard);
    EndGameMapBoard_KLMB* klmb = HandMap<EndGameMapBoard_KLMB>(c.row, c.width, H);
    klmb->OnUIShowArgs(model_.Book().LoadChapter(2), "");
    EXPECT_FLOAT_EQ(klmb->mapContent->anchoredPosition().y, c.klmb);
  }
}

TEST_F(EndGameChapterBoardTest, TheAlternativeEditionShowsMapPicturesTitleAndAvatar) {
  struct Case {
    int chapter, map;
  };
  // The pictures start over after the fifth: chapter 6 is back on map 1 and chapter 10 on map 5.
  for (const Case& c : std::vector<Case>{{1, 1}, {5, 5}, {6, 1}, {10, 5}}) {
    SCOPED_TRACE(c.chapter);
    EXPECT_EQ(EndGameMapBoard_KLMB::MapNumber(c.chapter), c.map);
  }
  // The third argument picks the edition by its screen name; calls without it open the standard
  // board.
  EndGameMapBoard::Show(model_.Book().LoadChapter(2), "Chapter 2", EndGameMapBoard_KLMB::kUIName);
  driver.Step(0);
  auto* b = Top<EndGameMapBoard_KLMB>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Title->text(), "Chapter 2");
  EXPECT_EQ(b->mapBG->sprite().name, "map_2");
  EXPECT_EQ(b->mapBgTop->sprite().name, "map_2_top");
  EXPECT_EQ(b->mapBgBottom->sprite().name, "map_2_bottom");
  // Chapter 2 is locked: the flags show, no point takes a click.
  for (const auto& p : b->list) {
    EXPECT_TRUE(p->flagSp->gameObject().activeSelf());
    EXPECT_FALSE(p->button->interactable());
  }
  // The sixth chapter uses map 1; a picture that is missing leaves its image empty.
  b->chapter = std::make_shared<board::EndGameChapter>(&model_.Book(), 6, nullptr);
  b->LoadMapPictures();
  EXPECT_EQ(b->mapBG->sprite().name, "map_1");
  EXPECT_EQ(b->mapBgTop->sprite().name, "map_1_top");
  EXPECT_EQ(b->mapBgBottom->sprite().name, "map_1_bottom");
  // No picture belongs to chapter 0, so the sprite left from chapter 6 has to be cleared, not
  // kept.
  b->chapter = std::make_shared<board::EndGameChapter>(&model_.Book(), 0, nullptr);
  b->LoadMapPictures();
  EXPECT_FALSE(b->mapBG->sprite().valid());

  // The real chapter goes back in before the resume, which refreshes the points from it.
  b->chapter = model_.Book().LoadChapter(2);
  Progress(R"({"2": 3})");
  b->OnUIResume(true);
  for (size_t i = 0; i < 9; ++i) {
    auto* p = static_cast<EndGameMapPoint_KLMB*>(b->list[i].get());
    SCOPED_TRACE(i);
    EXPECT_EQ(p->Avater->gameObject().activeSelf(), i == 2);
    EXPECT_EQ(p->button->interactable(), i <= 2);
    // Index 2 is the current level 3. The locked points after it carry the same flag picture, so
    // the button and the avatar tell them apart.
    EXPECT_EQ(p->flagSp->sprite().name, i == 1 || i == 0 ? "flag_passed" : "flag_current");
  }
}

TEST_F(EndGameChapterBoardTest, TheFocusItemAimsPerSlotGlidesAndClicksThePoint) {
  struct Case {
    std::optional<int> row;
    int slot;
    float f;
  };
  // The target is -(300 * 2) - f * slot * 1000, so row 5 with slot 5 gives -600 - 1750 = -2350. A
  // row without a number has the same share as row 5 there.
  const Case cases[] = {{5, 2, 0.30f}, {5, 4, 0.30f}, {5, 5, 0.35f}, {std::nullopt, 5, 0.35f},
                        {4, 3, 0.30f}, {4, 4, 0.40f}, {8, 6, 0.40f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_FLOAT_EQ(MapPointFocusItem::TargetFor(300, 2, c.row, c.slot, 1000),
                    -600 - c.f * c.slot * 1000);
  }

  Progress(R"({"2": 2})");
  EndGameMapBoard* b = HandMap<EndGameMapBoard>("Row_5", 1440, 1000);
  b->OnUIShowArgs(model_.Book().LoadChapter(2), "");
  RectTransform* row = b->mapContent->GetChild(0);
  // Slot 5 holds level 6, locked at progress 2. It can still take the focus and scroll the map,
  // but it must not start a game.
  auto* focus = row->GetChild(5)->gameObject().GetComponent<MapPointFocusItem>();
  const float from = b->mapContent->anchoredPosition().y;
  focus->OnFocused();
  EXPECT_FLOAT_EQ(focus->targetY, -600 - 0.35f * 5 * 1000);
  driver.Step();
  // The first step covers a tenth of the way: from -600 towards -2350 it would reach -775.
  EXPECT_NEAR(b->mapContent->anchoredPosition().y, from + (focus->targetY - from) * 0.1f, 0.01f);
  driver.Steps(100);
  EXPECT_NEAR(b->mapContent->anchoredPosition().y, focus->targetY, 1);
  focus->OnLostFocuse();
  // Were the glide still running, the next step would pull the content away from 0 towards
  // targetY.
  b->mapContent->SetAnchoredPosition({0, 0});
  driver.Step();
  EXPECT_FLOAT_EQ(b->mapContent->anchoredPosition().y, 0);

  // The remote's click: a locked point ignores it, an open one starts.
  focus->DoPointerClick();
  EXPECT_TRUE(opened_.empty());
  row->GetChild(1)->gameObject().GetComponent<MapPointFocusItem>()->DoPointerClick();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].Record.get(), b->list[1]->level.get());
}

}  // namespace
}  // namespace xq::game

namespace xq::game {
namespace {

// The remote alone: Enter on a chapter opens its map with the focus on the
// current level, Enter there starts it, and a locked level ignores it.
TEST_F(EndGameChapterBoardTest, ByTheRemoteAChapterItsMapAndALevel) {
  framework::FocusManager::TVMode = true;
  framework::FocusManager::Ins().SetEnable(true);
  // A full key stroke: down for one step, then up, with two more steps for the screen it opens.
  auto key = [this](runtime::KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectKey(k, true);
    driver.Step();
    events.InjectKey(k, false);
    driver.Steps(2);
  };
  Progress(R"({"1": 2})");
  EndGameChapterBoard* b = OpenChapters();
  ASSERT_NE(b, nullptr);
  auto* cell = b->CurrentScroll()->CellForRow(0)->GetComponent<framework::FocusItem>();
  ASSERT_NE(cell, nullptr);
  // The focus is placed by hand, so this covers Enter and not the moving between cells.
  framework::FocusManager::Ins().Focus(cell);
  key(runtime::KeyCode::Return);
  EndGameMapBoard* map = Top<EndGameMapBoard>();
  ASSERT_NE(map, nullptr);
  driver.Steps(2);
  auto* current =
      map->list[1]->transform().parent()->gameObject().GetComponent<MapPointFocusItem>();
  EXPECT_TRUE(current->FirstFocus);
  EXPECT_EQ(framework::FocusManager::Ins().Current(), current);
  key(runtime::KeyCode::Return);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].Record.get(), map->list[1]->level.get());
  // Level 3 is the first locked one; the count staying at 1 shows that Enter did nothing there.
  auto* locked = map->list[2]->transform().parent()->gameObject().GetComponent<MapPointFocusItem>();
  framework::FocusManager::Ins().Focus(locked);
  key(runtime::KeyCode::Return);
  EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace
}  // namespace xq::game
