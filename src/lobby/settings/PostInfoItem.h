#pragma once

#include <string>
#include <vector>

#include "game/board/PlayerIconItem.h"
#include "json/JToken.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// One list row from the JSON object of a finished record (a numeric
// "result") or of a live desk: the viewers, the result or the moves played,
// the time, and the two players. A record row replays its record on the game
// board when tapped.
class PostInfoItem final : public runtime::ComponentOf<PostInfoItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "PostInfoItem";

  runtime::Ref<runtime::Text> viewText, resultText, turnText, timeText;
  runtime::Ref<game::PlayerIconItem> player1, player2;
  runtime::Ref<runtime::Button> button;

  int id = 0;
  json::JObjectPtr data;
  std::string _fen;
  std::vector<int> moveList;
  bool hasMoveList = false;
  // 1 a finished record, 2 a live desk, 0 before any data.
  int mode = 0;
  int modeFilter = 0;

  PostInfoItem() = default;
  PostInfoItem(const PostInfoItem& o) : ComponentOf(o) {}

  // The row is a json::JObjectPtr.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void SetData(const json::JObjectPtr& row);
  void OnClick();

  std::vector<game::PlayerIconItem*> playerList() const { return {player1.get(), player2.get()}; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ShowRecord(const json::JObject& row);
  void ShowDesk(const json::JObject& row);
};

}  // namespace xq::lobby
