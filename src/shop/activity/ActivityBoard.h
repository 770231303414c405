#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/Toggle.h"

namespace xq::shop {

// The base of every page of the activity board: the board calls RefreshUI on
// each page when it comes back on top. A page that must redraw when its tab
// shows it does so when it is enabled.
class BaseActivityPage : public runtime::Component {
 public:
  virtual void RefreshUI() {}

 protected:
  BaseActivityPage() = default;
  BaseActivityPage(const BaseActivityPage&) = default;
};

// A page of the board without content of its own yet (the sign-in, VIP and
// wheel pages come with their features).
class ActivityPage final : public runtime::ComponentOf<ActivityPage, BaseActivityPage> {
 public:
  static constexpr const char* kTypeName = "ActivityPage";
  void RefreshUI() override;
  int refreshes = 0;
};

// The gift page of the two daily time boxes: the midday box and the evening
// box. Its cells come with the time boxes; it redraws when shown.
class GiftPage final : public runtime::ComponentOf<GiftPage, BaseActivityPage> {
 public:
  static constexpr const char* kTypeName = "GiftPage";
  std::array<runtime::Ref<runtime::GameObject>, 2> times;

  void SetData();
  void RefreshUI() override { BaseActivityPage::RefreshUI(); }
  void Fields(runtime::FieldVisitor& v) override;
  int shows = 0;

 protected:
  void OnEnable() override { SetData(); }
};

enum class ActivityItemType : int { Default = 0, Menu = 1, Dialog = 2 };

// One tab of the board: its toggle shows its page, and a Dialog tab also
// opens its dialog by itself at most once a day.
class ActivityButtonItem final : public runtime::ComponentOf<ActivityButtonItem> {
 public:
  static constexpr const char* kTypeName = "ActivityButtonItem";

  runtime::Ref<runtime::GameObject> selected;
  runtime::Ref<runtime::GameObject> activityPage;
  runtime::Ref<runtime::Toggle> toggle;
  ActivityItemType type = ActivityItemType::Default;
  std::string dialogName;

  runtime::Toggle* getToggle() const { return toggle.get(); }
  void OnToggleChangeValue(bool value);
  // Opens the dialog unless the sign-in is done (for "DailySignDialog") or
  // it was opened this way today; then stores today's day of the month.
  void ReflectDialogShow(const std::string& className);
  // Whether the dialog was opened this way on today's day of the month.
  static bool CheckTodayShow(const std::string& value);
  // The day of the month of the device's local date.
  static int Today();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// The activity board: a row of tabs over one page each. Tab 0 is the daily
// sign-in (a Dialog tab for "DailySignDialog"), 1 the gift page, 2 VIP and 3
// the lucky wheel. In television mode a focus frame marks the tab row.
class ActivityBoard final
    : public runtime::ComponentOf<ActivityBoard, framework::SingleUiBehaviour<ActivityBoard>> {
 public:
  static constexpr const char* kTypeName = "ActivityBoard";
  static constexpr const char* kUIName = "UI/ActivityBoard";

  // The parents of the tabs and of the pages, in display order.
  runtime::Ref<runtime::GameObject> tabs, pagesRoot;
  runtime::Ref<runtime::GameObject> goBorder;
  runtime::Ref<runtime::Button> btnNext, btnFront, btnBack;

  ActivityBoard();
  ActivityBoard(const ActivityBoard& o);

  static void Register();
  // Covers the menu stack with the board at tab `index`.
  static void Show(int index);

  std::vector<ActivityButtonItem*> ButtonItems() const;
  std::vector<BaseActivityPage*> pages() const;
  int Index() const { return index_; }
  // Negative selects the last tab; at or past the end, tab 0.
  void SetIndex(int v);
  void SetData();
  void OnNextClick();
  void OnFrontClick();

  void OnUIShowArgs(int index);
  void OnUIResume(bool fromCover) override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  int index_ = 0;
};

}  // namespace xq::shop
