#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapterInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "game/daily/DailyEndGame.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// One chapter of the chapter list: its picture and name, and a mark of its
// state (locked, going, passed). A locked chapter is bought with coins
// first; an open one opens its map.
class EndGameChapterItem final
    : public runtime::ComponentOf<EndGameChapterItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "EndGameChapterItem";

  runtime::Ref<runtime::Image> bg;
  runtime::Ref<runtime::Text> chapterNameLabel;
  runtime::Ref<runtime::GameObject> goingObj;
  runtime::Ref<runtime::GameObject> passedObj;
  runtime::Ref<runtime::GameObject> lockObj;
  runtime::Ref<runtime::GameObject> title;
  runtime::Ref<runtime::Button> button;
  board::EndGameChapterInfo info;

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void SetInfo(const board::EndGameChapterInfo& chapter);
  void Refresh();
  void OnClick();
  // Loads the chapter and opens its map with the cell's name as title.
  void OpenMap();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// The endgame chapters with the daily endgame's panel beside them. The
// chapter list is shown in the list of the screen's orientation and read
// again whenever the board comes back, so progress made in play shows.
class EndGameChapterBoard final
    : public runtime::ComponentOf<EndGameChapterBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "EndGameChapterBoard";
  static constexpr const char* kUIName = "UI/EndGameChapterBoard";
  static constexpr const char* kAtlas = "Book/EndGame/EndGame";

  static inline runtime::Ref<framework::UIGroup> Group;

  runtime::Ref<runtime::SimpleScroller> LandscapeScorll;
  runtime::Ref<runtime::SimpleScroller> PortraitScroll;
  runtime::Ref<DailyEndGame> dailyEndGame;
  runtime::Ref<runtime::GameObject> sprVip;

  EndGameChapterBoard();
  EndGameChapterBoard(const EndGameChapterBoard& o);

  // Makes the chapter and map screens and the daily result known to layouts
  // and registers the ways back to the chapters.
  static void Register();
  static void Show();
  // Back to the open chapter board, closing everything above it.
  static void BackToChapters();

  void OnUIShowArgs(std::vector<board::EndGameChapterInfo> list);
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  // The list of the current orientation (the other one is hidden).
  runtime::SimpleScroller* CurrentScroll();

  void Fields(runtime::FieldVisitor& v) override;

 private:
  void HideBanner();
};

}  // namespace xq::game
