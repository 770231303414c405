#pragma once

#include <string>
#include <vector>

#include "core/items/ItemType.h"
#include "core/notify/NotifyMark.h"
#include "framework/ui/TabBtn.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::shop {

// The empty base of the mall's three pages.
class MallPage : public runtime::Component {
 protected:
  MallPage() = default;
  MallPage(const MallPage&) = default;
  // Hands rows to a page's list; on a landscape screen the grid is laid out
  // horizontally first (and stays so).
  static void Fill(runtime::SimpleScroller* scroller, std::vector<std::any> rows);
};

// One top tab of the mall: its toggle shows its page.
class MallTag final : public runtime::ComponentOf<MallTag> {
 public:
  static constexpr const char* kTypeName = "MallTag";
  runtime::Ref<runtime::GameObject> Selected, UnSelected, Page;
  runtime::Ref<runtime::Toggle> Toggle;

  void OnValueChange(bool value);
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// Coin packs (child tab 0) and bamboo packs (child tab 1).
class PayPage final : public runtime::ComponentOf<PayPage, MallPage> {
 public:
  static constexpr const char* kTypeName = "PayPage";
  // The enabled pay page, or null.
  static inline PayPage* instance = nullptr;

  runtime::Ref<runtime::SimpleScroller> Scroller;
  // The child tabs are the TabBtn children of tabsRoot, in order.
  runtime::Ref<runtime::GameObject> tabsRoot;
  std::vector<framework::TabBtn*> Tabs;
  int index = 0;

  void SwitchTab(int index);
  void OnTabClick(bool isOn, const std::string& arg);
  // The coin list again (after the frame ends), the bamboo list again.
  void Refresh();
  void RefreshBamboo();
  void ShowBamboo() { RefreshBamboo(); }
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool showing_ = false;
};

// Items such as cards, in table order.
class PropPage final : public runtime::ComponentOf<PropPage, MallPage> {
 public:
  static constexpr const char* kTypeName = "PropPage";
  runtime::Ref<runtime::SimpleScroller> Scroller;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
};

// Skins, one child tab per kind (its customArg is the item-type number).
class SkinPage final : public runtime::ComponentOf<SkinPage, MallPage> {
 public:
  static constexpr const char* kTypeName = "SkinPage";
  // The page while it exists.
  static inline SkinPage* instance = nullptr;

  // The child tabs are the TabBtn children of tagsRoot, in order.
  runtime::Ref<runtime::GameObject> tagsRoot;
  std::vector<framework::TabBtn*> Tags;
  runtime::Ref<runtime::SimpleScroller> Scroller;
  int index = 0;
  core::ItemType type = core::ItemType::BackgroundSkin;

  void SwitchTab(int index);
  void OnTabClick(bool isOn, const std::string& arg);
  // Redraws the cells in view.
  void Refresh();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool showing_ = false;
};

// The mall's red dot: lit while a free pack can be taken; never in
// television mode.
class MallRedPoint final : public runtime::ComponentOf<MallRedPoint> {
 public:
  static constexpr const char* kTypeName = "MallRedPoint";
  runtime::Ref<runtime::GameObject> goRedPoint;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  core::NotifyMark::ListenerId listening_ = 0;
};

void RegisterMallComponents();

}  // namespace xq::shop
