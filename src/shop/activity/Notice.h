#pragma once

#include <vector>

#include "core/links/ClientEvent.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/ScrollRect.h"
#include "runtime/scene/widgets/Toggle.h"
#include "shop/events/ActivityInfo.h"

namespace xq::shop {

class Notice;

// One banner of the carousel: the activity's picture; a tap opens its notice
// or its screen, a drag moves the carousel.
class ActivityItem final : public runtime::ComponentOf<ActivityItem>,
                           public runtime::IBeginDragHandler,
                           public runtime::IDragHandler,
                           public runtime::IEndDragHandler,
                           public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "ActivityItem";

  ActivityInfoPtr activity;
  Notice* parent = nullptr;
  runtime::Ref<runtime::RawImage> bg;

  ActivityItem() = default;
  ActivityItem(const ActivityItem& o) : ComponentOf(o) {}

  // Keeps the activity and asks for its picture; then checks whether every
  // banner has its picture.
  void SetData(const ActivityInfoPtr& info);
  // GotoContent: the notice dialog with the title and content; GotoDialog:
  // the screen named by gotoViewName (trimmed) from the screens' table.
  void GoToMenu();

  void OnBeginDrag(runtime::PointerEventData& e) override;
  void OnDrag(runtime::PointerEventData& e) override;
  void OnEndDrag(runtime::PointerEventData& e) override;
  void OnPointerClick(runtime::PointerEventData& e) override;
  void Fields(runtime::FieldVisitor& v) override;
};

// The lobby's carousel of activity banners with a row of dots: it advances
// by itself, wraps from the last banner to the first at five times the
// speed, pauses after a drag and snaps to the nearest banner when the drag
// ends. It is rebuilt when enabled and after each activity query.
class Notice final : public runtime::ComponentOf<Notice> {
 public:
  static constexpr const char* kTypeName = "Notice";
  // Pointer pixels that move through the whole scroll range.
  static constexpr float kDragPixels = 1100;

  runtime::Ref<runtime::GameObject> dotParent, dot;
  runtime::Ref<runtime::ScrollRect> scroller;
  runtime::Vector2 itemSize{600, 240};
  runtime::Ref<runtime::GameObject> ActivityItemTemplate;
  float AutoScanVelocity = 1;
  float AutoScanInterval = 4;
  int PauseTime = 3;

  bool onDrag = false;
  float step = 0;
  float lastIndex = 0;
  float curBarValue = 0;
  int curIndex = 0;
  std::vector<runtime::Toggle*> dots;
  std::vector<ActivityInfoPtr> activities;
  std::vector<ActivityItem*> activitiesItems;
  bool isPause = false;
  float pauseTimer = 0;
  float velocityCache = 1;

  Notice() = default;
  Notice(const Notice& o);

  static void Register();

  void RefreshDialog();
  void OnFindActivity();
  // GoToMenu on the current banner; nothing without one.
  void ClickCurrentActivity();
  void PauseAutoChange();
  // Starts the automatic advance (one runs at a time).
  void Initialize();
  void DotColorChange(bool isOn);
  // Makes a banner current: -1 and no change for an index out of range.
  float CalculateBarValue(int index);
  // The drag ended: the nearest banner becomes current (banner 0 with fewer
  // than two).
  void OnDragEnd();
  // The banner nearest to the scroll position.
  int NearestBanner() const;
  void OnDragMove(float pixelsX);
  float ScrollPosition() const;
  void SetScrollPosition(float p);
  // Whether the automatic advance runs.
  bool AutoChanging() const { return autoRunning_; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void InitializeDot(int count);
  void InitScroll();
  void clear();
  void AutoChange();
  void stepAuto(float dt);

  core::ListenerHandle onFind_ = 0;
  std::vector<runtime::Ref<runtime::GameObject>> built_;
  bool autoRunning_ = false;
  bool autoWaiting_ = false;
  float autoWaitLeft_ = 0;
  int autoI_ = 0;
};

// The television click relay of the carousel: the remote's click acts on
// the current banner.
class ActivityClickOnTV final : public runtime::ComponentOf<ActivityClickOnTV> {
 public:
  static constexpr const char* kTypeName = "ActivityClickOnTV";
  runtime::Ref<Notice> notice;

  void OnClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::shop
