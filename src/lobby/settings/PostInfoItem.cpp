/*
 * Fills one list row from a JSON object and, for a finished record, opens its replay. SetData
 * picks the mode from the type of "result" and passes the row to ShowRecord or ShowDesk. Both
 * write to the same labels, so each turns on the label it needs and turns off the other's. OnClick
 * runs later and relies on the mode, id, data and hasMoveList that the last SetData left behind.
 */
#include "lobby/settings/PostInfoItem.h"

#include <cmath>

#include "board/CChessRecord.h"
#include "board/GameInfo.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/GameBoard.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;
using runtime::Color;

namespace {

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

core::PlayerInfo OwnInfo() {
  core::Client* c = core::Client::Ins();
  if (c && c->Player && c->Player->Me()) return *c->Player->Me();
  return {};
}

// A player entry: an object is that player's card, anything else the own.
core::PlayerInfo PlayerAt(const json::JArrayPtr& players, int i) {
  // A null array and an index past the end both become a null token, which takes the same path as
  // an entry that is not an object.
  json::JTokenPtr p = players && i < players->Count() ? players->Item(i) : nullptr;
  return p && p->IsObject() ? core::PlayerInfo(*p) : OwnInfo();
}

}  // namespace

void PostInfoItem::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { OnClick(); }, Token());
}

void PostInfoItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast gives null for another type instead of throwing, so such a row
  // leaves the cell as it was.
  if (const auto* obj = std::any_cast<json::JObjectPtr>(&row)) SetData(*obj);
}

void PostInfoItem::SetData(const json::JObjectPtr& row) {
  if (!row) return;
  data = row;
  id = row->Item("id")->OptInt(0);
  // The type decides, not the value: a "result" of 0 is still a record.
  if (row->Item("result")->IsNumber()) {
    mode = 1;
    ShowRecord(*row);
  } else {
    mode = 2;
    ShowDesk(*row);
  }
}

void PostInfoItem::ShowRecord(const json::JObject& row) {
  if (viewText)
    viewText->SetText(LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW") +
                      std::to_string(row.Item("viewCount")->OptInt(0)));
  const int result = row.Item("result")->OptInt(0);
  const int winner = row.Item("winner")->OptInt(0);
  const std::string red = LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_1");
  const std::string black = LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_2");
  // Winner 0 is the red side; any other value gets black.
  const Color winnerColor = winner != 0 ? Rgb(0, 0, 0) : Rgb(187, 48, 44);
  std::string text;
  Color color = winnerColor;
  // Result 1 names the winner, while 3, 4 and 5 name the other side: result 1 with winner 0 uses
  // the red name, result 3 with winner 0 the black one. Result 2 names nobody and replaces the
  // winner's colour. An unlisted result leaves the text empty.
  switch (result) {
    case 2:
      text = LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_4");
      color = Rgb(43, 113, 97);
      break;
    case 1:
      text = (winner == 0 ? red : black) + LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_3");
      break;
    case 3:
      text = (winner == 1 ? red : black) + LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_5");
      break;
    case 4:
    case 5:
      text = (winner == 1 ? red : black) + LocalizedUtil::t("POST_INFO_ITEM_UPDATE_VIEW_6");
      break;
    default:
      break;
  }
  if (resultText) {
    resultText->gameObject().SetActive(true);
    resultText->SetText(text);
    resultText->SetColor(color);
  }
  if (turnText) turnText->gameObject().SetActive(false);
  if (timeText) {
    const json::JTokenPtr post = row.Item("postTime");
    // A numeric "postTime" wins even when it is 0; "finishTime" is read only when the former is
    // not a number. A time of 0 or less blanks the label.
    const int64_t time = post->IsNumber() ? post->OptLong(0) : row.Item("finishTime")->OptLong(0);
    timeText->SetText(time > 0 ? framework::TimeUtil::TimeSpan(time) : std::string());
  }
  json::JArrayPtr players = row.Item("players")->GetArray();
  std::vector<game::PlayerIconItem*> plates = playerList();
  // Stops at the shorter of the two lists. An entry that is not an object shows the own player's
  // card here, through PlayerAt.
  for (int i = 0; players && i < players->Count() && i < static_cast<int>(plates.size()); i++)
    if (plates[i]) plates[i]->SetData(PlayerAt(players, i));
  _fen = row.Item("fen")->OptString();
  moveList.clear();
  json::JArrayPtr moves = row.Item("moveList")->GetArray();
  // An empty array still counts as a move list; only a null one makes OnClick ignore the tap.
  hasMoveList = static_cast<bool>(moves);
  if (moves)
    for (const json::JTokenPtr& m : *moves) moveList.push_back(m->OptInt(0));
}

void PostInfoItem::ShowDesk(const json::JObject& row) {
  if (resultText) resultText->gameObject().SetActive(false);
  if (turnText) turnText->gameObject().SetActive(true);
  modeFilter = row.Item("mode")->OptInt(0);
  if (viewText)
    viewText->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA",
                                       {std::to_string(row.Item("watcher")->OptInt(0))}));
  if (turnText)
    turnText->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA_1",
                                       {std::to_string(row.Item("steps")->OptInt(0))}));
  if (timeText) {
    // Rounds up, so 61 seconds show as 2 minutes and 0 stays 0. Dividing by 60.0 keeps the
    // fraction that an integer division would drop before ceil sees it.
    const double minutes = std::ceil(row.Item("playTime")->OptInt(0) / 60.0);
    timeText->SetText(LocalizedUtil::t("WATCH_LIST_ITEM_SET_DATA_2",
                                       {std::to_string(static_cast<int>(minutes))}));
  }
  json::JArrayPtr players = row.Item("players")->GetArray();
  std::vector<game::PlayerIconItem*> plates = playerList();
  // Unlike ShowRecord, this skips an entry that is not an object instead of showing the own
  // player's card.
  for (int i = 0; players && i < players->Count() && i < static_cast<int>(plates.size()); i++)
    if (plates[i] && players->Item(i)->IsObject())
      plates[i]->SetData(core::PlayerInfo(*players->Item(i)));
}

void PostInfoItem::OnClick() {
  if (mode != 1) {
    runtime::Log::Info("[Record] live desk " + std::to_string(id) + ": no watch board yet");
    return;
  }
  // An existing board blocks the replay with a tip, before any request is sent.
  if (game::GameBoard::Ins()) {
    framework::CommonTip::Show(LocalizedUtil::t("POST_INFO_ITEM_ON_CLICK"));
    return;
  }
  if (!hasMoveList) return;
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", id);
  // The reply may come after this cell has been given another row, so the callback holds its own
  // row and id and never touches this.
  json::JObjectPtr row = data;
  const int recordId = id;
  core::INetworkReq::Current().Req(
      "Record.ViewRecord", param, true, [row, recordId](const framework::RPCResp& resp) {
        if (!resp.Success() || !resp.Ret || !resp.Ret->IsObject() || !row) return;
        const json::JToken& r = *resp.Ret;
        std::vector<int> moves;
        // Moves, starting position and the collect flag come from the reply; result, winner and
        // players come from the list row.
        if (json::JArrayPtr list = r["moveList"]->GetArray())
          for (const json::JTokenPtr& m : *list) moves.push_back(m->OptInt(0));
        const int result = row->Item("result")->OptInt(0);
        // Checked before the cast so that a number outside 0 to Leave becomes None rather than an
        // enum value with no name.
        const bool known = result >= 0 && result <= static_cast<int>(engine::GameResult::Leave);
        auto record = std::make_shared<board::CChessRecord>(
            r["fen"]->OptString(), std::move(moves),
            known ? static_cast<engine::GameResult>(result) : engine::GameResult::None,
            row->Item("winner")->OptInt(0));
        record->RecordID = recordId;
        json::JArrayPtr players = row->Item("players")->GetArray();
        json::JObjectPtr stat = json::JObject::New();
        stat->Add(LocalizedUtil::t("UI_POSTINFOITEM_ONCLICK"),
                  LocalizedUtil::t("UI_POSTINFOITEM_ONCLICK_5"));
        core::StatEvent::棋谱墙_观看.Trigger(stat);
        game::GameBoard::Show(board::GameInfo::ViewRecord(
            record, PlayerAt(players, 0), PlayerAt(players, 1), r["collect"]->OptBool(false)));
      });
}

void PostInfoItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("viewText", runtime::SlotFor(viewText));
  v.Reference("resultText", runtime::SlotFor(resultText));
  v.Reference("turnText", runtime::SlotFor(turnText));
  v.Reference("timeText", runtime::SlotFor(timeText));
  v.Reference("player1", runtime::SlotFor(player1));
  v.Reference("player2", runtime::SlotFor(player2));
  v.Reference("button", runtime::SlotFor(button));
}

}  // namespace xq::lobby
