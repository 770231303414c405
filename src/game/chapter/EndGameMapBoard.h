#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapter.h"
#include "framework/ui/UIBehaviour.h"
#include "framework/ui/focus/FocusItem.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// One level on a chapter's map: its name and a flag for the level to solve
// next (flag1) or a solved one (flag2). A locked level shows no flag and
// takes no click; a click on an open one starts it on the game board.
class EndGameMapPoint : public runtime::ComponentOf<EndGameMapPoint> {
 public:
  static constexpr const char* kTypeName = "EndGameMapPoint";

  runtime::Ref<runtime::Text> descLabel;
  runtime::Ref<runtime::Image> flagSp;
  runtime::Ref<runtime::Button> button;
  // The flags' atlas and sprite names.
  std::string flagAtlas;
  std::string flag1;
  std::string flag2;
  // The level, holding its chapter alive; none for a slot beyond the
  // chapter's levels, whose point is hidden.
  std::shared_ptr<board::EndGameLevel> level;

  // Shows the chapter's level of this number, or hides the point when the
  // chapter has no such level.
  void SetLevel(const std::shared_ptr<board::EndGameChapter>& chapter, int index);
  // Marks the point by the chapter's next-level index c.
  virtual void Refresh(int c);
  void Click();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  // Opens the level on the game board.
  virtual void StartLevel();
  void SetFlag(const std::string& sprite);
};

// The alternative edition's point: the flag always shows, and the player's
// own avatar stands on the level to solve next.
class EndGameMapPoint_KLMB final
    : public runtime::ComponentOf<EndGameMapPoint_KLMB, EndGameMapPoint> {
 public:
  static constexpr const char* kTypeName = "EndGameMapPoint_KLMB";

  runtime::Ref<runtime::Image> Avater;

  void Refresh(int c) override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void StartLevel() override;
};

// What both map editions share: the map scaled to the game area, the points
// built once in level order (from the last row up, each row in slot order),
// marked by the chapter's progress and scrolled to the current level.
class EndGameMapBoardBase : public framework::UIBehaviour {
 public:
  // The number at the end of a row's name ("Row_4": 4), none without one.
  static std::optional<int> RowNumber(const std::string& name);
  // The game area's size (the screen's safe area when there is no fit).
  static runtime::Vector2 GameAreaSize(const runtime::RectTransform& fallback);
  // Every slot of the map in level order, numbered from 1.
  static std::vector<runtime::RectTransform*> SlotsInLevelOrder(runtime::RectTransform& map);

  runtime::Ref<runtime::RectTransform> mapContent;
  runtime::Ref<EndGameMapPoint> mapPoint;
  std::shared_ptr<board::EndGameChapter> chapter;
  std::vector<runtime::Ref<EndGameMapPoint>> list;
  float targetY = 0;

  void OnUIShowArgs(std::shared_ptr<board::EndGameChapter> shown, std::string titleLabel);
  void OnUIResume(bool fromCover) override;
  // Marks every point with the chapter's next-level index as it is now.
  void RefreshPoints();
  // Moves the map so that the current level shows.
  void ScrollToCurrent();
  // The map's scale to the game area.
  virtual float Scale() const = 0;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  virtual void SetScale(float scale) = 0;
  // The edition's extras when shown (title, pictures).
  virtual void OnShown(const std::string&) {}
  // The edition's offset of targetY for slot s of a row.
  virtual float SlotOffset(const runtime::RectTransform& row, int s, float h) const = 0;
  virtual void OnScrolled(runtime::RectTransform&) {}
  virtual bool HidesBanner() const = 0;
  void BuildPoints();
};

// The standard map board.
class EndGameMapBoard final : public runtime::ComponentOf<EndGameMapBoard, EndGameMapBoardBase> {
 public:
  static constexpr const char* kTypeName = "EndGameMapBoard";
  static constexpr const char* kUIName = "UI/EndGameMapBoard";
  // The standard map's scale, which the television focus items read.
  static inline float contentScale = 1;

  EndGameMapBoard();
  EndGameMapBoard(const EndGameMapBoard& o);

  static void Register();
  // Covers the screens with the map of a chapter; the layout carries
  // either edition.
  static void Show(std::shared_ptr<board::EndGameChapter> chapter, std::string titleLabel,
                   const std::string& layout = kUIName);

  float Scale() const override { return contentScale; }

 protected:
  void SetScale(float scale) override { contentScale = scale; }
  float SlotOffset(const runtime::RectTransform& row, int s, float h) const override;
  void OnScrolled(runtime::RectTransform& slot) override;
  bool HidesBanner() const override { return true; }
};

// The edition with a map picture per chapter and the player's avatar on the
// current level.
class EndGameMapBoard_KLMB final
    : public runtime::ComponentOf<EndGameMapBoard_KLMB, EndGameMapBoardBase> {
 public:
  static constexpr const char* kTypeName = "EndGameMapBoard_KLMB";
  static constexpr const char* kUIName = "UI/EndGameMapBoard_KLMB";

  runtime::Ref<runtime::Image> mapBG;
  runtime::Ref<runtime::Image> mapBgTop;
  runtime::Ref<runtime::Image> mapBgBottom;
  runtime::Ref<runtime::Text> Title;
  float contentScale = 1;

  EndGameMapBoard_KLMB();
  EndGameMapBoard_KLMB(const EndGameMapBoard_KLMB& o);

  // The map picture number of a chapter: chapters above 5 reuse 1 to 5.
  static int MapNumber(int chapterIndex);
  // Puts the chapter's three map pictures on the map images.
  void LoadMapPictures();
  float Scale() const override { return contentScale; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void SetScale(float scale) override { contentScale = scale; }
  void OnShown(const std::string& titleLabel) override;
  float SlotOffset(const runtime::RectTransform& row, int s, float h) const override;
  bool HidesBanner() const override { return false; }
};

// The television focus on a map slot: focusing it glides the map so that
// the slot shows; the remote's click goes to the slot's point.
class MapPointFocusItem final
    : public runtime::ComponentOf<MapPointFocusItem, framework::FocusItem> {
 public:
  static constexpr const char* kTypeName = "MapPointFocusItem";

  runtime::Ref<runtime::RectTransform> mapRect;
  float targetY = 0;
  bool isMove = false;

  // Where the map goes when slot s of a row named with number n is focused.
  static float TargetFor(float rowY, float scale, std::optional<int> rowNumber, int s, float h);

  void OnFocused() override;
  void OnLostFocuse() override;
  void DoPointerClick() override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace xq::game
