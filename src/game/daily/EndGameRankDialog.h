#pragma once

#include <functional>
#include <vector>

#include "core/links/ClientEvent.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/TabBtn.h"
#include "framework/ui/TimeItem.h"
#include "framework/ui/UIBehaviour.h"
#include "game/daily/EndGameRankItems.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// The daily endgame's two rankings under two tabs: the total rank ("5": a
// virtualised list with the own row apart) and the day rank ("6": date
// headers and rows the dialog lays out itself, each day closed by the own
// row when the player is not listed). The replies arrive through the
// endgame module's events while the dialog is active.
class EndGameRankDialog final
    : public runtime::ComponentOf<EndGameRankDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "EndGameRankDialog";
  static constexpr const char* kUIName = "UI/EndGameRankDialog";
  static constexpr int kTotalRank = 5;
  static constexpr int kDayRank = 6;
  // Width of the day rank's content and the x of its rows.
  static constexpr float kContentWidth = 953.2f;

  // The tab shown last (0 before the first switch); kept across openings.
  static inline int Type = 0;
  static inline runtime::Ref<framework::UIGroup> Group;
  // The screens this dialog leaves to register here; unset they are logged.
  static inline std::function<void()> HideBanner;
  static inline std::function<void()> BackToChapters;

  runtime::Ref<runtime::SimpleScroller> scroll;
  runtime::Ref<runtime::SimpleScroller> scroll2;
  runtime::Ref<framework::LoadingItem> loading;
  std::vector<runtime::Ref<framework::TabBtn>> tabBtns;
  runtime::Ref<TotalRankItem> myRankListItem;
  runtime::Ref<runtime::GameObject> bg;
  runtime::Ref<runtime::GameObject> bg2;
  runtime::Ref<runtime::Text> titleLabel;
  runtime::Ref<runtime::RectTransform> content;
  runtime::Ref<TimeRankItem> timeRankItem;
  runtime::Ref<framework::TimeItem> timeItem;
  runtime::Ref<runtime::Button> getMoreBtn;

  EndGameRankDialog() = default;
  EndGameRankDialog(const EndGameRankDialog& o);

  // Makes the dialog and its rows known to layouts.
  static void Register();
  static void Show();
  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;

  void ToggleClickedCallback(bool isOn, const std::string& index);
  void Switch(int type);
  void RefreshList();
  void OnGetTotalRank(const core::EventArgs& args);
  void OnGetDayRank(const core::EventArgs& args);
  void ClearScroll();
  void InitTimeRank(const std::vector<TimeRankInfo>& days);
  // Back to the endgame chapters.
  void GetMore();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EndGameModel* Model() const;
  core::ListenerHandle dayListener_ = 0;
  core::ListenerHandle totalListener_ = 0;
};

}  // namespace xq::game
