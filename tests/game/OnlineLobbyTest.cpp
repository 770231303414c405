// The online lobby on the shipped layout with a scripted network: the player
// counts and their television copies, the live list with its filter, footer
// and five-second reuse (on the test clock), the ranked coin test before a
// join, and the live-desk cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/GameBoard.h"
#include "game/online/WatchListItem.h"
#include "game/support/OnlineLobbyFixture.h"
#include "runtime/core/Log.h"

namespace xq::game {
namespace {

using core::test::Outcome;

// The tests script a reply for an action, drive the lobby by its buttons or methods, and then
// count the requests with Sends or read the latest with LastParam. A script has to be in place
// before the call that sends the request.
class OnlineLobbyTest : public testing::OnlineLobbyFixture {
 protected:
  int Sends(const std::string& action) const { return static_cast<int>(net.Of(action).size()); }
  // An empty string means no request or one without a parameter; a request with an empty object
  // reads {} instead, which is how the filter test recognises the unfiltered list.
  std::string LastParam(const std::string& action) const {
    auto calls = net.Of(action);
    return calls.empty() || !calls.back().param ? "" : calls.back().param->ToString();
  }
  static std::string LiveRow(int id) {
    return R"({"id":)" + std::to_string(id) +
           R"(,"mode":3,"watcher":3,"steps":12,"playTime":61,)"
           R"("players":[{"id":5,"name":"Red","avatar":3},{"id":6,"name":"Black","avatar":4}]})";
  }
};

TEST_F(OnlineLobbyTest, CountLabelsReadTheFourCountedModesIntoBothCopies) {
  // labels[i] belongs to the member named i + 1, so "2":7 gives "7 playing" in labels[1]. A member
  // that is absent or no integer counts as 0, and 5 has no label.
  struct Case {
    const char* name;
    bool klmb;
    const char* result;
    std::vector<std::string> labels;
  } cases[] = {
      {"no member 3, member 5 ignored",
       false,
       R"({"1":4,"2":7,"4":2,"5":99})",
       {"4 playing", "7 playing", "0 playing", "2 playing"}},
      {"a member that is no integer",
       false,
       R"({"1":"x","2":1.5,"3":8,"4":0})",
       {"0 playing", "0 playing", "8 playing", "0 playing"}},
      {"the alternative keys",
       true,
       R"({"1":1,"2":2,"3":3,"4":4})",
       {"1 at the boards", "2 in the fields", "3 in the fields", "4 in the fields"}},
  };
  OnlineSelectBoard& lobby = OpenLobby();
  ASSERT_EQ(Sends("Desk.GetPlayerCount"), 1) << "the match tab asks when the lobby opens";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.Script("Desk.GetPlayerCount", Outcome::Success, c.result);
    // Set before the call, as the wording is picked when the reply's numbers are written to the
    // labels.
    lobby.isKLMBGame = c.klmb;
    lobby.OnMatchActive();
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(lobby.playerCountLabel[i]->text(), c.labels[i]) << i;
      EXPECT_EQ(lobby.playerCountLabel_tv[i]->text(), c.labels[i]) << i;
    }
  }
  net.Script("Desk.GetPlayerCount", Outcome::Refusal);
  lobby.OnMatchActive();
  EXPECT_EQ(lobby.playerCountLabel[3]->text(), "4 in the fields") << "a failure keeps the text";
}

TEST_F(OnlineLobbyTest, ShowsTheRankedCostAndOnlyTheCountedModes) {
  OnlineSelectBoard& lobby = OpenLobby();
  EXPECT_EQ(lobby.rankCostText->text(), "Entry 200 coins");
  EXPECT_EQ(lobby.rankCostText_tv->text(), "Entry 200 coins");
  for (const auto& btn : lobby.modeBtns) EXPECT_TRUE(btn);
  EXPECT_FALSE(lobby.watchListItemTemplate->gameObject().activeSelf());
}

TEST_F(OnlineLobbyTest, FilterSendsTheModeOnlyWhenNotAll) {
  OnlineSelectBoard& lobby = OpenLobby();
  // Switching to the watch tab fetches by itself, so requests are compared by their latest
  // parameter here, and by a count taken later for the clicks that must send nothing.
  lobby.watchBtn->SetActive(true);
  struct Case {
    const char* arg;
    const char* param;
  } cases[] = {{"5", R"({"mode":5})"}, {"1", R"({"mode":1})"}, {"0", "{}"}};
  for (const Case& c : cases) {
    lobby.searchNode->SetActive(true);
    lobby.OnSearchItemClick(true, c.arg);
    EXPECT_EQ(LastParam("Desk.GetList"), c.param) << c.arg;
    EXPECT_FALSE(lobby.searchNode->activeSelf());
  }
  const int before = Sends("Desk.GetList");
  lobby.OnSearchNodeClick();
  EXPECT_TRUE(lobby.searchNode->activeSelf());
  // The last filter clicked was "0", so item 0 is the marked one.
  EXPECT_TRUE(lobby.searchItems[0]->isActived) << "the panel marks the filter in force";
  lobby.OnSearchNodeClick();
  lobby.OnSearchItemClick(true, "9");
  lobby.OnSearchItemClick(false, "2");
  EXPECT_EQ(Sends("Desk.GetList"), before) << "no such filter, or a filter switched off";
}

TEST_F(OnlineLobbyTest, WatchTabReusesAListAtMostFiveSecondsOld) {
  net.Script("Desk.GetList", Outcome::Success, "[" + LiveRow(9001) + "]");
  OnlineSelectBoard& lobby = OpenLobby();
  lobby.watchBtn->SetActive(true);
  EXPECT_EQ(Sends("Desk.GetList"), 1);
  // The age is tested when the watch tab becomes active, so each later check leaves for the match
  // tab first and comes back.
  lobby.matchBtn->SetActive(true);
  driver.Step(4.0);
  lobby.watchBtn->SetActive(true);
  EXPECT_EQ(Sends("Desk.GetList"), 1) << "4 s later the list is shown as it was";
  lobby.matchBtn->SetActive(true);
  driver.clock().Advance(1.0);  // exactly 5 s after the fetch
  lobby.watchBtn->SetActive(true);
  EXPECT_EQ(Sends("Desk.GetList"), 1);
  lobby.matchBtn->SetActive(true);
  // One millisecond past 5 s: the limit itself still counts as fresh, so the list has to be
  // strictly older to be fetched.
  driver.clock().Advance(0.001);
  lobby.watchBtn->SetActive(true);
  EXPECT_EQ(Sends("Desk.GetList"), 2) << "a list older than 5 s is fetched again";

  // Refresh, a filter and a return to the lobby on the watch tab always ask.
  lobby.OnRefreshClick();
  EXPECT_EQ(Sends("Desk.GetList"), 3);
  lobby.OnSearchItemClick(true, "3");
  EXPECT_EQ(Sends("Desk.GetList"), 4);
  // Covering the lobby and going back counts as a return; it asks for the fifth time although the
  // last list is fresh.
  stack->Cover({"UI/AlphaBG"});
  stack->Back(true);
  EXPECT_EQ(Sends("Desk.GetList"), 5);
}

TEST_F(OnlineLobbyTest, AFailedFetchDoesNotCountForTheReuse) {
  net.Script("Desk.GetList", Outcome::Refusal);
  OnlineSelectBoard& lobby = OpenLobby();
  lobby.watchBtn->SetActive(true);
  lobby.matchBtn->SetActive(true);
  // No time is added between the two visits, yet the second asks again: a refusal leaves the
  // refresh time at 0, which does not pass for a recent fetch.
  lobby.watchBtn->SetActive(true);
  EXPECT_EQ(Sends("Desk.GetList"), 2);
  EXPECT_EQ(lobby._lastRefreshTime, 0);
}

TEST_F(OnlineLobbyTest, LiveListFillsClearsAndKeepsItsCells) {
  OnlineSelectBoard& lobby = OpenLobby();
  net.Script("Desk.GetList", Outcome::Success, "[" + LiveRow(9001) + "," + LiveRow(9002) + "]");
  lobby.watchBtn->SetActive(true);
  driver.Step();
  EXPECT_EQ(lobby.scroll->DataCount(), 2);
  EXPECT_FALSE(lobby.loading->gameObject().activeSelf());

  // A failure keeps the cells and says so in the footer.
  net.Script("Desk.GetList", Outcome::Refusal);
  lobby.OnRefreshClick();
  EXPECT_EQ(lobby.scroll->DataCount(), 2);
  EXPECT_EQ(lobby.loading->Text->text(), "The list did not load; refresh to try again");

  // An empty list clears them.
  net.Script("Desk.GetList", Outcome::Success, "[]");
  lobby.OnRefreshClick();
  EXPECT_EQ(lobby.scroll->DataCount(), 0);
  EXPECT_EQ(lobby.loading->Text->text(), "No games are being played right now");

  // A reply while the online content is hidden moves the time, not the cells.
  net.Script("Desk.GetList", Outcome::Success, "[" + LiveRow(9003) + "]");
  lobby.localBtn->SetActive(true);
  ASSERT_FALSE(lobby.onlineContent->activeSelf());
  // Without this step the time stamp of the empty list's fetch could pass the last check too.
  driver.clock().Advance(10);
  lobby.RefreshWatchList();
  EXPECT_EQ(lobby.scroll->DataCount(), 0);
  EXPECT_EQ(lobby._lastRefreshTime, driver.clock().UnixMillis());
}

TEST_F(OnlineLobbyTest, RankedJoinNeedsTheEntryCostInCoins) {
  net.Script("Desk.Join", Outcome::Success, DeskJson(9100, 1));
  OnlineSelectBoard& lobby = OpenLobby();
  // One coin below the ranked entry of 200: the join stops before a request is made. At exactly
  // 200 it goes out, so holding the cost itself is enough.
  SetCoins(199);
  lobby.JoinGame("1");
  EXPECT_EQ(Sends("Desk.Join"), 0);
  EXPECT_EQ(confirms.size(), 1u) << "the coin test offers the mall";
  ASSERT_TRUE(framework::CommonTip::Ins());
  EXPECT_EQ(framework::CommonTip::Ins()->Content->text(), "Not enough coins");

  SetCoins(200);
  lobby.JoinGame("1");
  ASSERT_EQ(Sends("Desk.Join"), 1);
  EXPECT_EQ(LastParam("Desk.Join"), R"({"mode":1,"index":0})");
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  EXPECT_EQ(GameBoard::Ins()->deskInfo->id, 9100);
}

TEST_F(OnlineLobbyTest, CasualModesOpenTheFieldChoiceWithoutACoinTest) {
  OnlineSelectBoard& lobby = OpenLobby();
  // Zero coins would fail a coin test, so a dialog for all four modes shows that the lobby leaves
  // that test to the field choice.
  SetCoins(0);
  for (const char* arg : {"2", "3", "4", "5"}) {
    lobby.JoinGame(arg);
    ChooseFieldDialog* dialog = Top<ChooseFieldDialog>();
    ASSERT_NE(dialog, nullptr) << arg;
    EXPECT_EQ(static_cast<int>(dialog->_mode), std::stoi(arg));
    // Closes the dialog, or the next pass could find this one and see the wrong mode.
    stack->Back(true);
  }
  EXPECT_EQ(Sends("Desk.Join"), 0);
  EXPECT_TRUE(confirms.empty());
}

TEST_F(OnlineLobbyTest, AFriendModeJoinRecordsItsDesk) {
  net.Script("Desk.Join", Outcome::Success, DeskJson(9200, 5));
  OpenLobby();
  // JoinInDesk is static and is called without a click on the lobby; for Friend it keeps the desk
  // id from the reply, 9200.
  OnlineSelectBoard::JoinInDesk(engine::OnlineGameMode::Friend, 180, 0);
  EXPECT_EQ(OnlineSelectBoard::FriendDeskId, 9200);
  net.Script("Desk.Join", Outcome::Success, DeskJson(9201, 3));
  // The reply names desk 9201, yet the recorded id stays, so the mode decides whether a desk is
  // recorded.
  OnlineSelectBoard::JoinInDesk(engine::OnlineGameMode::Normal10, 180, 0);
  EXPECT_EQ(OnlineSelectBoard::FriendDeskId, 9200) << "another mode's desk is no Friend desk";
}

TEST_F(OnlineLobbyTest, LiveCellReadsItsRowAndClearsOnARowMissingAMember) {
  OnlineSelectBoard& lobby = OpenLobby();
  WatchListItem& cell = *lobby.watchListItemTemplate;
  cell.UpdateCell(json::JObject::Parse(LiveRow(9001)));
  EXPECT_EQ(cell.id, 9001);
  EXPECT_EQ(cell.modeFilter, OnlineGameModeFilter::Normal10);
  EXPECT_EQ(cell.watchLabel->text(), "3 watching");
  EXPECT_EQ(cell.turnLabel->text(), "Move 12");
  EXPECT_EQ(cell.timeLabel->text(), "2 min played") << "61 s is rounded up";
  EXPECT_EQ(cell.playerList[1]->nickname->text(), "Black");

  // The cell is filled from a good row first, so that the checks can see it being cleared. The
  // broken row has another id, 9002: reading 0 afterwards rules out both the old desk and a
  // half-read new one.
  for (const char* member : {"mode", "id", "watcher", "steps", "playTime", "players"}) {
    SCOPED_TRACE(member);
    cell.UpdateCell(json::JObject::Parse(LiveRow(9001)));
    json::JObjectPtr row = json::JObject::Parse(LiveRow(9002));
    row->Remove(member);
    runtime::LogCapture log;
    cell.UpdateCell(row);
    EXPECT_EQ(log.Count(runtime::LogLevel::Error, "live desk row"), 1);
    EXPECT_EQ(cell.id, 0) << "the cell keeps no other row's desk";
    EXPECT_EQ(cell.watchLabel->text(), "");
    EXPECT_FALSE(cell.playerList[0]->gameObject().activeSelf());
  }
}

TEST_F(OnlineLobbyTest, LiveCellClickAsksToWatchOnlyWhenTheWatchBoardIsThere) {
  OnlineSelectBoard& lobby = OpenLobby();
  WatchListItem& cell = *lobby.watchListItemTemplate;
  cell.UpdateCell(json::JObject::Parse(LiveRow(9001)));
  // With no OpenWatchBoard link set, the click sends nothing, as there would be no screen to show
  // the desk on.
  cell.OnClick();
  EXPECT_EQ(Sends("Desk.EnterWatch"), 0);

  std::vector<std::pair<engine::OnlineGameMode, int>> opened;
  // The link receives the mode and the desk from the reply; once it is set, the same click sends
  // the cell's id as deskid and opens the board on success.
  OnlineLobbyLinks::Ins().OpenWatchBoard = [&](engine::OnlineGameMode mode, auto desk) {
    opened.emplace_back(mode, desk->id);
  };
  net.Script("Desk.EnterWatch", Outcome::Success, DeskJson(9001, 3));
  cell.OnClick();
  EXPECT_EQ(LastParam("Desk.EnterWatch"), R"({"deskid":9001})");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, engine::OnlineGameMode::Normal10);
  EXPECT_EQ(opened[0].second, 9001);
}

TEST_F(OnlineLobbyTest, FriendAndRankButtonsReachTheirScreens) {
  OnlineSelectBoard& lobby = OpenLobby();
  int friends = 0, ranks = 0;
  OnlineLobbyLinks::Ins().OpenFriendBoard = [&] { friends++; };
  OnlineLobbyLinks::Ins().OpenRankList = [&] { ranks++; };
  // Goes through the click event and not the handler, so the wiring of the buttons is tested as
  // well; the lambdas count into locals by reference and are valid just for this test.
  lobby.battleBtn->onClick.Invoke();
  lobby.rankBtnTV->onClick.Invoke();
  EXPECT_EQ(friends, 1);
  EXPECT_EQ(ranks, 1);
}

}  // namespace
}  // namespace xq::game
