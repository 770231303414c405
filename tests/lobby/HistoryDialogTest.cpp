// A player's game history over its shipped layout: the fill-in of the
// viewed player, the record rows, and the fetch again on resume.

#include <string>

#include "core/player/FullPlayerInfo.h"
#include "framework/localisation/LocalizedUtil.h"
#include "lobby/profile/HistoryDialog.h"
#include "lobby/settings/PostInfoItem.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;

// The three records differ in where the null player stands: second seat, nowhere, first seat. A
// null is to be filled with the viewed player, so both seats and the untouched case are covered.
constexpr const char* kHistory = R"([
  {"id":11,"result":1,"winner":0,"mode":1,"fen":"f","moveList":[1,2],"viewCount":3,
   "players":[{"id":5,"name":"对手"},null]},
  {"id":12,"result":3,"winner":0,"mode":1,"moveList":[],
   "players":[{"id":5,"name":"对手"},{"id":6,"name":"路人"}]},
  {"id":13,"result":2,"winner":1,"mode":1,"moveList":[],
   "players":[null,{"id":5,"name":"对手"}]}])";

class History : public testing::ProfileFixture {
 protected:
  // The id 9 is what the record request must carry as its uid, and the name is what the tests look
  // for in place of a null entry.
  core::FullPlayerInfo Viewed() {
    core::FullPlayerInfo p(*json::JToken::Parse(R"({"id":9,"name":"被看的人","avatar":3})"));
    return p;
  }
  // The plates show the own name where no avatar picture loads (none do
  // here), so the rows are read from the players the plates were given.
  PostInfoItem* Row(HistoryDialog& d, int row) {
    // The scroll may have no cell for the row, in which case the result is null rather than a
    // crash on the component lookup.
    runtime::GameObject* o = d.scroll->CellForRow(row);
    return o ? o->GetComponent<PostInfoItem>() : nullptr;
  }
};

// The request must ask for the viewed player, 9, and not for the own account. Rows are then
// compared by the names given to the plates and by texts put together from the localised parts, so
// the checks hold in whatever language is loaded.
TEST_F(History, NullPlayersBecomeTheViewedPlayerAndRowsShowTheirResults) {
  Result("Follow.FetchRecord", kHistory);
  HistoryDialog::Show(Viewed());
  driver.Steps(2);
  HistoryDialog* d = Top<HistoryDialog>();
  ASSERT_TRUE(d);
  EXPECT_EQ(Last("Follow.FetchRecord")->param->Item("uid")->OptInt(0), 9);
  ASSERT_EQ(d->scroll->DataCount(), 3);
  EXPECT_FALSE(d->emptyTip->activeSelf());

  PostInfoItem* first = Row(*d, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->mode, 1);
  EXPECT_EQ(first->player1->PlayerInfo->Name, "对手");
  EXPECT_EQ(first->player2->PlayerInfo->Name, "被看的人");
  EXPECT_EQ(first->viewText->text(), LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW") + "3");
  EXPECT_EQ(first->resultText->text(), LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_1") +
                                           LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_3"));
  EXPECT_EQ(first->resultText->color().To32(), (runtime::Color32{187, 48, 44, 255}));
  // No null entry: shown as the server sent it.
  PostInfoItem* second = Row(*d, 1);
  EXPECT_EQ(second->player1->PlayerInfo->Name, "对手");
  EXPECT_EQ(second->player2->PlayerInfo->Name, "路人");
  EXPECT_EQ(second->resultText->text(), LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_2") +
                                            LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_5"));
  PostInfoItem* third = Row(*d, 2);
  EXPECT_EQ(third->player1->PlayerInfo->Name, "被看的人");
  EXPECT_EQ(third->resultText->text(), LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_4"));
  EXPECT_EQ(third->resultText->color().To32(), (runtime::Color32{43, 113, 97, 255}));
}

// The second reply is scripted before the dialog is covered and differs from the first: one record
// instead of three. A row count of 1 after Back therefore means that the list was replaced by
// fresh data. With both players null, the viewed player fills both seats.
TEST_F(History, ACoveringScreenClosingFetchesTheListAgain) {
  Result("Follow.FetchRecord", kHistory);
  HistoryDialog::Show(Viewed());
  driver.Steps(2);
  HistoryDialog* d = Top<HistoryDialog>();
  ASSERT_TRUE(d);
  Result("Follow.FetchRecord", R"([{"id":21,"result":4,"winner":1,"players":[null,null]}])");
  stack->Cover({"UI/IntroDialog"});
  driver.Steps(2);
  stack->Back(true);
  driver.Steps(2);
  EXPECT_EQ(Count("Follow.FetchRecord"), 2);
  ASSERT_EQ(d->scroll->DataCount(), 1);
  EXPECT_EQ(Row(*d, 0)->player1->PlayerInfo->Name, "被看的人");
  EXPECT_EQ(Row(*d, 0)->player2->PlayerInfo->Name, "被看的人");
}

// The dialog appears after a successful fetch, so an error leaves the stack without one. An empty
// list still counts as success and opens the dialog with its tip.
TEST_F(History, AFailedFetchOpensNothingAndAnEmptyListShowsTheTip) {
  net->errors["Follow.FetchRecord"] = "玩家不存在";
  HistoryDialog::Show(Viewed());
  driver.Steps(2);
  EXPECT_FALSE(Top<HistoryDialog>());

  // The scripted error has to go first, or it would refuse the second fetch as well.
  net->errors.clear();
  Result("Follow.FetchRecord", "[]");
  HistoryDialog::Show(Viewed());
  driver.Steps(2);
  HistoryDialog* d = Top<HistoryDialog>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->scroll->DataCount(), 0);
  EXPECT_TRUE(d->emptyTip->activeSelf());
}

}  // namespace
}  // namespace xq::lobby
