#pragma once

#include <any>
#include <vector>

#include "game/board/PlayerIconItem.h"
#include "game/online/OnlineGameModeFilter.h"
#include "json/JToken.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// One live desk of the online lobby's watch list, drawn from the desk's JSON
// object: the watcher count, the plies played, the minutes played and both
// players. A click asks to watch the desk and opens the watch board.
class WatchListItem : public runtime::ComponentOf<WatchListItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "WatchListItem";

  int id = 0;
  OnlineGameModeFilter modeFilter = OnlineGameModeFilter::All;
  runtime::Ref<runtime::Text> watchLabel;
  runtime::Ref<runtime::Text> turnLabel;
  runtime::Ref<runtime::Text> timeLabel;
  std::vector<runtime::Ref<PlayerIconItem>> playerList;
  runtime::Ref<runtime::Button> button;
  json::JObjectPtr data;

  // Fills the cell from a live desk's object. A row that lacks one of
  // "mode", "id", "watcher", "steps", "playTime" or "players" (or holds it
  // of another type) is logged and leaves the cell empty, so that a
  // recycled cell never keeps the desk of the row it showed before.
  void UpdateCell(const json::JObjectPtr& row);
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  // Sends "Desk.EnterWatch" for the desk and opens the watch board with the
  // reply's desk.
  void OnClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  void Clear();
};

}  // namespace xq::game
