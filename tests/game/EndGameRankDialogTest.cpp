// The daily endgame's rank dialog and its rows on a scene built here: the
// day rank laid out by hand with the own rows, the place marks, the time
// text, the total rank's own row and the thumb's likes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/support/RecordingNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/daily/EndGameRankDialog.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardPartsFixture.h"
#include "json/JToken.h"

namespace xq::game {
namespace {

using framework::LocalizedUtil;
using json::JToken;
using runtime::GameObject;

// The JSON texts below write this id out as 900; the two have to agree for the player to be
// recognised as listed.
constexpr int kMe = 900;

class EndGameRankDialogTest : public testing::BoardPartsFixture {
 protected:
  void SetUp() override {
    TotalRankItem::SignedInId = [] { return kMe; };
    // This hook and the two beside it are static, and this one captures the fixture, so TearDown
    // has to clear them before the fixture is gone.
    TotalRankItem::Model = [this] { return &model_; };
    EndGameVo::SignedIn = [] {
      core::PlayerInfo me;
      me.ID = kMe;
      me.Name = "我";
      return me;
    };
    // Type is static and outlives the dialog. Starting from 0, which is neither tab's value, makes
    // sure that a later 5 or 6 was set by the test's own steps.
    EndGameRankDialog::Type = 0;
  }
  void TearDown() override {
    TotalRankItem::SignedInId = nullptr;
    TotalRankItem::Model = nullptr;
    EndGameVo::SignedIn = nullptr;
  }

  // The place marks of a row under the object.
  RankCrown Marks(GameObject* row) {
    RankCrown m;
    m.crownAtlas = "art/Menu";
    // The images stand in order of place: rank 1 takes the first and rank 3 the third, that is,
    // index rank - 1.
    m.spriteFrames = {"ready_mark", "offline_mark", "chat_bubble"};
    m.crown = Node("Crown", row)->AddComponent<runtime::Image>();
    m.notCrownNode = Node("NotCrown", row);
    // The number sits inside the not-crowned node, so hiding that node hides the number too,
    // whatever the label's own active flag says.
    m.rankNumLabel = Node("Num", m.notCrownNode.get())->AddComponent<runtime::Text>();
    m.noRank = Node("NoRank", row);
    return m;
  }
  TimeRankItem* DayRow(GameObject* parent) {
    GameObject* o = Node("TimeRankItem", parent);
    // The layout test counts on this height of 100 and on the header's 60 when it checks positions
    // and the height of the content.
    o->transform().SetSizeDelta({900, 100});
    auto* row = o->AddComponent<TimeRankItem>();
    row->marks = Marks(o);
    row->record = Node("Record", o)->AddComponent<runtime::Text>();
    row->bg = o->AddComponent<runtime::Image>();
    return row;
  }
  TotalRankItem* TotalRow(GameObject* parent) {
    GameObject* o = Node("TotalRankItem", parent);
    auto* row = o->AddComponent<TotalRankItem>();
    row->marks = Marks(o);
    // The label has a parent of its own because the row hides the whole field, not just the text,
    // when there is no record to show.
    row->highestRecord = Node("Value", Node("Highest", o))->AddComponent<runtime::Text>();
    row->thumbNum = Node("ThumbNum", o)->AddComponent<runtime::Text>();
    row->thumb = Node("Thumb", o)->AddComponent<runtime::Image>();
    row->like = Node("Like", o)->AddComponent<runtime::Image>();
    // The like and liked images serve as the two looks of the thumb: the frame stands for not
    // liked and the fill for liked.
    row->like->SetSprite("art/Menu", "battery_frame");
    row->liked = Node("Liked", o)->AddComponent<runtime::Image>();
    row->liked->SetSprite("art/Menu", "battery_fill");
    return row;
  }
  // The dialog with its parts, inactive until Open.
  EndGameRankDialog* Build() {
    // Built inactive and switched on last, so that the dialog's activation finds its parts already
    // assigned.
    GameObject* root = Node("EndGameRankDialog", nullptr, false);
    auto* d = root->AddComponent<EndGameRankDialog>();
    d->content = &Node("Content", root)->transform();
    GameObject* header = Node("TimeItem", root);
    header->transform().SetSizeDelta({900, 60});
    d->timeItem = header->AddComponent<framework::TimeItem>();
    d->timeItem->date = header->AddComponent<runtime::Text>();
    // The header and the day row below it are patterns for the copies placed in the content, so
    // they stay hidden themselves.
    header->SetActive(false);
    d->timeRankItem = DayRow(root);
    d->timeRankItem->gameObject().SetActive(false);
    d->myRankListItem = TotalRow(root);
    GameObject* loading = Node("Loading", root);
    d->loading = loading->AddComponent<framework::LoadingItem>();
    d->loading->Text = loading->AddComponent<runtime::Text>();
    d->titleLabel = Node("Title", root)->AddComponent<runtime::Text>();
    d->bg = Node("Bg", root);
    d->bg2 = Node("Bg2", root);
    root->SetActive(true);
    return d;
  }
  void Answer(const std::string& action, const std::string& result) {
    net_.errors.erase(action);
    net_.results[action] = JToken::Parse(result);
  }
  // The rows and headers of the day rank in order: "H" for a header,
  // otherwise the row's text.
  std::vector<std::string> DayLines(EndGameRankDialog* d) {
    std::vector<std::string> out;
    for (int i = 0; i < d->content->childCount(); ++i) {
      GameObject& child = d->content->GetChild(i)->gameObject();
      // A header is recognised by its component, and a child with neither component is skipped, so
      // the result can be shorter than the child count.
      if (child.GetComponent<framework::TimeItem>()) {
        out.push_back("H");
      } else if (auto* row = child.GetComponent<TimeRankItem>()) {
        out.push_back(row->record->text());
      }
    }
    return out;
  }

  RecordingNetwork net_;
  EndGameModel model_;
};

TEST_F(EndGameRankDialogTest, DayRankListsEachDayWithTheOwnRowWhereThePlayerIsNotListed) {
  EndGameRankDialog* d = Build();
  Answer("EndGame.GetDayRank", R"([
    {"day": 1767225600, "list": [
       {"id": 11, "name": "甲", "index": 1, "time": 90000000, "finish": true},
       {"id": 900, "name": "我", "index": 2, "time": 123456789, "finish": true}],
     "my": {"index": 2, "time": 123456789, "finish": true}},
    {"day": 1767139200, "list": [
       {"id": 12, "name": "乙", "index": 1, "time": 50000000, "finish": true}],
     "my": {}},
    {"day": 1767052800, "list": [], "my": {}}
  ])");
  // The toggle's text selects the ranking: "6" is the day rank and "5" the total rank. Switching
  // on also sends the request, which the next step completes.
  d->ToggleClickedCallback(true, "6");
  driver.Step();
  EXPECT_EQ(EndGameRankDialog::Type, 6);
  EXPECT_EQ(net_.Actions(), std::vector<std::string>{"EndGame.GetDayRank"});
  EXPECT_FALSE(d->myRankListItem->gameObject().activeSelf());
  EXPECT_FALSE(d->bg->activeSelf());
  EXPECT_TRUE(d->bg2->activeSelf());
  EXPECT_EQ(d->titleLabel->text(), LocalizedUtil::t("Title_GuoGuanShiJian"));
  EXPECT_FALSE(d->loading->gameObject().activeSelf());

  // 123456789 ticks are 12.3456789 seconds, rounded to 12.35. A solved own row puts a comma after
  // the name, an unsolved one does not.
  const std::string second = "我," + LocalizedUtil::t("TimeRankItem_Sec", {"12.35"});
  const std::string notPassed = "我" + LocalizedUtil::t("TimeRankItem_NotPass");
  // The first place of a day has a wording of its own with name and time. Day 1 gets no extra own
  // row because the player is already listed there; days 2 and 3 get one, also where the list is
  // empty. That makes three headers and five rows.
  EXPECT_EQ(DayLines(d),
            (std::vector<std::string>{
                "H", LocalizedUtil::t("TimeRankItem_Champion_Tip", {"甲", "9.00"}), second,  //
                "H", LocalizedUtil::t("TimeRankItem_Champion_Tip", {"乙", "5.00"}),
                notPassed,  // day 2's own row: not listed, not solved
                "H", notPassed}));
  // Every day reserves one spare row, also day 1 where the player is listed.
  EXPECT_FLOAT_EQ(d->content->sizeDelta().y, 3 * (60 + 100) + 3 * 100);
  // The width is fixed, while the height above comes to 780: three headers of 60, three listed
  // rows of 100 and three reserved ones of 100.
  EXPECT_FLOAT_EQ(d->content->sizeDelta().x, EndGameRankDialog::kContentWidth);
  // Headers and rows run down from the top, one after the other.
  EXPECT_FLOAT_EQ(d->content->GetChild(1)->anchoredPosition().y, -60);
  // Child 3 is the second day's header. Above it lie one header and two rows, 60 + 2 * 100 = 260,
  // so the spare row reserved for day 1 leaves no gap between the days.
  EXPECT_FLOAT_EQ(d->content->GetChild(3)->anchoredPosition().y, -260);
  EXPECT_FLOAT_EQ(d->content->GetChild(3)->anchoredPosition().x,
                  EndGameRankDialog::kContentWidth / 2);

  // A second answer replaces the rows; a failed one keeps them with the tip.
  d->RefreshList();
  driver.Step();
  // Eight again and not sixteen: the old rows are gone before the new ones are placed.
  EXPECT_EQ(DayLines(d).size(), 8u);
  net_.errors["EndGame.GetDayRank"] = "busy";
  // The model fires no event for a refused request, so the failed outcome is triggered by hand.
  core::EventManager::EndGame_OnGetDayRankEvent.Trigger({false});
  EXPECT_EQ(d->loading->Text->text(), LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
  EXPECT_EQ(DayLines(d).size(), 8u);
  // No day list at all.
  d->RefreshList();
  driver.Step();
  // The action is still refused, so this refresh has left the model without a day list. Calling
  // the handler with true then reaches the branch for a success without data, which has a tip of
  // its own.
  d->OnGetDayRank({true});
  EXPECT_EQ(d->loading->Text->text(), LocalizedUtil::t("EndGameRankDialog_RefreshList_1"));
}

TEST_F(EndGameRankDialogTest, DayRankOfNoDaysClearsTheRows) {
  EndGameRankDialog* d = Build();
  Answer("EndGame.GetDayRank", R"([{"day": 1767225600, "my": {}}])");
  d->ToggleClickedCallback(true, "6");
  driver.Step();
  EXPECT_EQ(DayLines(d).size(), 2u);  // the header and the own row
  // An empty ranking is a valid answer and removes the rows, unlike a failed request, which keeps
  // them.
  Answer("EndGame.GetDayRank", "[]");
  d->RefreshList();
  driver.Step();
  EXPECT_TRUE(DayLines(d).empty());
}

TEST_F(EndGameRankDialogTest, PlaceMarksShowCrownsNumbersOrTheUnrankedMark) {
  struct Case {
    int rank;
    bool crown, notCrown, number, noRank;
    const char* sprite;  // the crown image, "" when not shown
  };
  // Covers the borders: 3 is the last place with a crown, 4 the first with a number, and both 0
  // and -1 count as unranked.
  const Case cases[] = {
      {1, true, false, false, false, "ready_mark"},
      {3, true, false, false, false, "chat_bubble"},
      {4, false, true, true, false, ""},
      {0, false, true, false, true, ""},
      {-1, false, true, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    // A new row for each case, so no mark can be left over from the case before.
    TimeRankItem* row = DayRow(canvas);
    TimeRankPlayerInfo entry;
    entry.Rank = c.rank;
    entry.SpendTime = 10'000'000;
    row->SetData(entry);
    EXPECT_EQ(row->marks.crown->gameObject().activeSelf(), c.crown);
    EXPECT_EQ(row->marks.notCrownNode->activeSelf(), c.notCrown);
    EXPECT_EQ(row->marks.rankNumLabel->gameObject().activeSelf(), c.number);
    EXPECT_EQ(row->marks.noRank->activeSelf(), c.noRank);
    if (c.number) {
      EXPECT_EQ(row->marks.rankNumLabel->text(), std::to_string(c.rank));
    }
    // Looks at the first character, so the empty name of the rows without a crown skips the check.
    if (*c.sprite) {
      EXPECT_EQ(row->marks.crown->sprite().name, c.sprite);
    }
  }
}

TEST_F(EndGameRankDialogTest, TimeTextHasTwoDecimalsOfSeconds) {
  struct Case {
    int64_t ticks;
    const char* text;
  };
  // Ten million ticks make one second. The last value does not fit into 32 bits and also shows
  // that minutes are not split off: ten minutes read 600.00.
  const Case cases[] = {
      {123'456'789, "12.35"}, {0, "0.00"}, {10'000'000, "1.00"}, {6'000'000'000, "600.00"}};
  for (const Case& c : cases) EXPECT_EQ(TimeRankItem::TimeText(c.ticks), c.text) << c.ticks;
}

TEST_F(EndGameRankDialogTest, OwnDayRowOfAnUnsolvedDayReadsNameAndNotPassed) {
  TimeRankItem* row = DayRow(canvas);
  core::PlayerInfo me;
  me.ID = kMe;
  me.Name = "我";
  // An empty entry has no place and is not finished, which gives the unranked mark and the text
  // for an unsolved day.
  row->SetMyData(TimeRankPlayerInfo(me, *JToken::Parse("{}")));
  EXPECT_EQ(row->record->text(), "我" + LocalizedUtil::t("TimeRankItem_NotPass"));
  EXPECT_TRUE(row->marks.noRank->activeSelf());
  row->SetMyData(
      TimeRankPlayerInfo(me, *JToken::Parse(R"({"index":3,"time":20000000,"finish":true})")));
  EXPECT_EQ(row->record->text(), "我," + LocalizedUtil::t("TimeRankItem_Sec", {"2.00"}));
  // The same row was unranked a moment ago, so the marks have to be switched over, not just set
  // once.
  EXPECT_TRUE(row->marks.crown->gameObject().activeSelf());
}

// The own entry and the list disagree on purpose: "me" is unranked while id 900 stands second in
// the list. This shows which of the two the own row is drawn from.
const char* kTotal = R"({"me": {"index": 0, "maxEndGameWin": -1, "endGameLike": 0},
  "list": [{"id": 21, "name": "甲", "index": 1, "maxEndGameWin": 0, "endGameLike": 8},
           {"id": 900, "name": "我", "index": 2, "maxEndGameWin": 3, "endGameLike": 1}]})";

TEST_F(EndGameRankDialogTest, TotalRankShowsTheOwnRowAndAnEmptyListKeepsIt) {
  EndGameRankDialog* d = Build();
  Answer("EndGame.GetTotalRank", kTotal);
  d->ToggleClickedCallback(true, "5");
  driver.Step();
  EXPECT_EQ(EndGameRankDialog::Type, 5);
  EXPECT_TRUE(d->myRankListItem->gameObject().activeSelf());
  EXPECT_EQ(d->titleLabel->text(), LocalizedUtil::t("Title_LianXvGuoGuan"));
  TotalRankItem* own = d->myRankListItem.get();
  // Best record -1: the field is hidden; unranked.
  EXPECT_FALSE(own->highestRecord->gameObject().transform().parent()->gameObject().activeSelf());
  // Taken from "me", not from the player's second place in the list.
  EXPECT_TRUE(own->marks.noRank->activeSelf());

  // The reply does carry a place, 4, which would show a number. With an empty list the dialog does
  // not pass it on to the row.
  Answer("EndGame.GetTotalRank", R"({"me": {"index": 4, "maxEndGameWin": 2}, "list": []})");
  d->RefreshList();
  driver.Step();
  EXPECT_TRUE(own->marks.noRank->activeSelf()) << "an empty list leaves the own row as it was";
}

TEST_F(EndGameRankDialogTest, TotalRowShowsRecordAndLikesAndItsThumbFlips) {
  Answer("EndGame.GetTotalRank", kTotal);
  // Asks the model directly, without a dialog, so that the row shows an entry the model itself
  // holds and a like can find it by id.
  runtime::Spawn(model_.Proxy().OnGetTotalRank());
  driver.Step();
  ASSERT_EQ(model_.Vo().TotalRankInfosList.size(), 2u);
  TotalRankItem* row = TotalRow(canvas);
  row->Show(model_.Vo().TotalRankInfosList[0]);
  // The parent of the label is the part that gets hidden: a record of 0 keeps it visible, -1 does
  // not.
  GameObject& field = row->highestRecord->gameObject().transform().parent()->gameObject();
  EXPECT_TRUE(field.activeSelf()) << "a best record of 0 is shown";
  EXPECT_EQ(row->highestRecord->text(), "0");
  EXPECT_EQ(row->thumbNum->text(), "8");
  EXPECT_EQ(row->thumb->sprite().name, "battery_frame");

  struct Step {
    bool ok;
    int reply;
    bool liked;
    const char* count;
  };
  // The steps follow each other from 8 likes, not liked. A success flips the liked state and takes
  // the count from the reply, so a second like withdraws the first and returns to 8. The refused
  // step in between changes neither.
  const Step steps[] = {{true, 9, true, "9"}, {false, 0, true, "9"}, {true, 8, false, "8"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.reply);
    if (s.ok) {
      net_.errors.erase("EndGame.Like");
      net_.results["EndGame.Like"] = json::JInt::New(s.reply);
    } else {
      net_.errors["EndGame.Like"] = "busy";
    }
    row->Like();
    driver.Step();
    EXPECT_EQ(row->info.Liked, s.liked);
    EXPECT_EQ(row->thumbNum->text(), s.count);
    EXPECT_EQ(row->thumb->sprite().name, s.liked ? "battery_fill" : "battery_frame");
  }
  EXPECT_EQ(net_.calls.back().param->ToString(), R"({"id":21})");
}

TEST_F(EndGameRankDialogTest, LikingOnesOwnRowTipsAndSendsNothing) {
  TotalRankItem* row = TotalRow(canvas);
  TotalRankPlayerInfo mine(*JToken::Parse(R"({"id": 900, "index": 2, "maxEndGameWin": 3})"));
  row->Show(mine);
  row->Like();
  // Gives a request the chance to go out, so that the empty call list below means something.
  driver.Step();
  EXPECT_TRUE(net_.calls.empty());
  ASSERT_TRUE(framework::CommonTip::Ins());
  EXPECT_EQ(framework::CommonTip::Ins()->Content->text(),
            LocalizedUtil::t("DailyEndGame_Rank_Thumb_Tip"));
}

TEST_F(EndGameRankDialogTest, DialogListensOnlyWhileActive) {
  EndGameRankDialog* d = Build();
  d->gameObject().SetActive(false);
  core::EventManager::EndGame_OnGetDayRankEvent.Trigger({false});
  // Passes when the loading part is hidden or shows another text, since either proves that the
  // inactive dialog did not react.
  EXPECT_FALSE(d->loading->gameObject().activeSelf() &&
               d->loading->Text->text() == LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
  // Activating again has to register the listeners again; the same event now brings up the tip.
  d->gameObject().SetActive(true);
  core::EventManager::EndGame_OnGetDayRankEvent.Trigger({false});
  EXPECT_EQ(d->loading->Text->text(), LocalizedUtil::t("RANK_DIALOG_REFRESH_1"));
}

// The shipped layout opened as the app opens it.
class EndGameRankDialogLayout : public EndGameRankDialogTest {
 protected:
  void SetUp() override {
    // The base goes first because it installs the hooks that the rows use; registering has to come
    // before Show can open the dialog.
    EndGameRankDialogTest::SetUp();
    EndGameRankDialog::Register();
  }
  EndGameRankDialog* Open() {
    EndGameRankDialog::Show();
    driver.Step();
    framework::UIGroup* g = stack->TopGroup();
    // Returns null when nothing was opened, and entries without an instance are skipped, so
    // callers assert the result before using it.
    if (!g) return nullptr;
    for (const auto& it : g->items)
      if (auto* d = it.Instance ? it.Instance->GetComponent<EndGameRankDialog>() : nullptr)
        return d;
    return nullptr;
  }
};

TEST_F(EndGameRankDialogLayout, OpensOnTheTotalRankAndSwitchesToTheDayRank) {
  Answer("EndGame.GetTotalRank", kTotal);
  Answer("EndGame.GetDayRank", R"([{"day": 1767225600, "list": [
       {"id": 11, "name": "甲", "index": 1, "time": 90000000, "finish": true}], "my": {}}])");
  EndGameRankDialog* d = Open();
  ASSERT_TRUE(d);
  driver.Step();
  EXPECT_EQ(EndGameRankDialog::Type, 5);
  // Opening sends one request, for the total rank; the day rank is not fetched until its tab is
  // chosen.
  EXPECT_EQ(net_.Actions(), std::vector<std::string>{"EndGame.GetTotalRank"});
  EXPECT_EQ(d->titleLabel->text(), LocalizedUtil::t("Title_LianXvGuoGuan"));
  ASSERT_TRUE(d->scroll);
  // The two players of the list; the own entry is not a row of the scroll view.
  EXPECT_EQ(d->scroll->DataCount(), 2);
  EXPECT_TRUE(d->bg->activeInHierarchy());
  EXPECT_FALSE(d->bg2->activeInHierarchy());

  ASSERT_EQ(d->tabBtns.size(), 2u);
  // Switching the second tab on is enough to change the ranking, as the tab itself calls the
  // dialog.
  d->tabBtns[1]->SetActive(true);
  driver.Step();
  EXPECT_EQ(EndGameRankDialog::Type, 6);
  EXPECT_EQ(net_.Actions().back(), "EndGame.GetDayRank");
  EXPECT_TRUE(d->bg2->activeInHierarchy());
  EXPECT_EQ(DayLines(d).size(), 3u);  // the header, the row, the own row
  EXPECT_EQ(DayLines(d)[2], "我" + LocalizedUtil::t("TimeRankItem_NotPass"));
}

TEST_F(EndGameRankDialogLayout, RowsOpenTheProfileCardOfTheirPlayer) {
  std::vector<int> opened;
  BoardLinks::Ins().OpenProfile = [&](const core::PlayerInfo& p) { opened.push_back(p.ID); };
  Answer("EndGame.GetTotalRank", kTotal);
  Answer("EndGame.GetDayRank", R"([{"day": 1767225600, "list": [
       {"id": 11, "name": "甲", "index": 1, "time": 90000000, "finish": true}], "my": {}}])");
  EndGameRankDialog* d = Open();
  ASSERT_TRUE(d);
  driver.Step();
  // Rows count from 0, so this is the second player, id 900. A click on the player's own row opens
  // the profile, although a like on it is turned down.
  GameObject* cell = d->scroll->CellForRow(1);
  ASSERT_TRUE(cell);
  cell->GetComponent<TotalRankItem>()->OnClick();
  d->tabBtns[1]->SetActive(true);
  driver.Step();
  // Child 0 is the day's header, so child 1 is the first player, id 11.
  d->content->GetChild(1)->gameObject().GetComponent<TimeRankItem>()->OnClick();
  EXPECT_EQ(opened, (std::vector<int>{900, 11}));
}

}  // namespace
}  // namespace xq::game
