// Reports, feedback and a player's history against the local game server
// over a real socket.

#include "core/player/FullPlayerInfo.h"
#include "gameserver/RecordBook.h"
#include "lobby/profile/HistoryDialog.h"
#include "lobby/profile/InformDialog.h"
#include "lobby/settings/PostInfoItem.h"
#include "lobby/settings/ReportDialog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/widgets/Toggle.h"
#include "support/ProfileLoopback.h"

namespace xq::lobby {
namespace {

// Runs the dialogs against a live local server and checks both ends: what the server's book stored
// after a report or feedback, and what the history list shows for a game placed in the server's
// records. Requests finish asynchronously, so each send is followed by Settle before the book is
// read.
class ReportLoopback : public testing::ProfileLoopback {};

TEST_F(ReportLoopback, ReportFeedbackAndHistoryReachTheServer) {
  json::JObjectPtr other = Login("reported-player");
  ASSERT_TRUE(other);
  const int otherId = other->Item("id")->OptInt(0);
  // Login order matters: the later login is the one the report is sent as, so the stored from must
  // equal myId.
  json::JObjectPtr me = Login("reporting-player");
  ASSERT_TRUE(me);
  const int myId = me->Item("id")->OptInt(0);

  InformDialog::Show(otherId);
  driver.Steps(2);
  InformDialog* inform = Top<InformDialog>();
  ASSERT_TRUE(inform);
  inform->toggleGroup->transform().Find("2")->gameObject().GetComponent<runtime::Toggle>()->SetIsOn(
      true);
  inform->informInputField->SetText("辱骂");
  inform->confirmBtn->onClick.Invoke();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(book->Reports().size(), 1u);
  EXPECT_EQ(book->Reports()[0].from, myId);
  EXPECT_EQ(book->Reports()[0].uid, otherId);
  EXPECT_EQ(book->Reports()[0].reason, 2);
  EXPECT_EQ(book->Reports()[0].content, "辱骂");

  ReportDialog::Show();
  driver.Steps(2);
  ReportDialog* feedback = Top<ReportDialog>();
  ASSERT_TRUE(feedback);
  feedback->editBox->SetText("多加几个残局");
  feedback->confirmBtn->onClick.Invoke();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(book->Feedbacks().size(), 1u);
  EXPECT_EQ(book->Feedbacks()[0].content, "多加几个残局");

  // One kept game of the other player against me.
  server.Records().Keep({501, {otherId, myId}, 1, 1, 0, {0x2333, 0x4455}});
  // The viewed player is built from an id and a name alone; the id must be the real one, because
  // the kept game lists otherId as a player.
  core::FullPlayerInfo viewed(
      *json::JToken::Parse(R"({"id":)" + std::to_string(otherId) + R"(,"name":"被举报的人"})"));
  HistoryDialog::Show(viewed);
  // Waits on a condition instead of the fixed two frames used for the other dialogs.
  ASSERT_TRUE(StepUntil([&] { return Top<HistoryDialog>() != nullptr; }));
  HistoryDialog* history = Top<HistoryDialog>();
  ASSERT_EQ(history->scroll->DataCount(), 1);
  // The data count is already right here, but frames are stepped before asking for the row's cell.
  driver.Steps(2);
  PostInfoItem* row = history->scroll->CellForRow(0)->GetComponent<PostInfoItem>();
  EXPECT_EQ(row->id, 501);
  EXPECT_EQ(row->moveList, (std::vector<int>{0x2333, 0x4455}));
  // The row keeps the record's player order {otherId, myId}, so player1 is the viewed player and
  // player2 is the logged-in one.
  EXPECT_EQ(row->player1->PlayerInfo->Name, "被举报的人");
  EXPECT_EQ(row->player2->PlayerInfo->ID, myId);
}

}  // namespace
}  // namespace xq::lobby
