#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::game {

// The prompt to review the app in the store, after a streak of online wins
// for players with enough games behind them. Coins are granted when the
// player comes back from the store page. A player who went to the store once
// is not asked again; after every few showings the prompt pauses for days.
class RequestPraiseDialog
    : public runtime::ComponentOf<RequestPraiseDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "RequestPraiseDialog";
  // The layout's name is spelled so.
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/RequsetPraiseDialog"};
  // Stored keys.
  static constexpr const char* kHadAlreadyReview = "hadAlreadyReview";
  static constexpr const char* kLastShowTime = "LastShowTime";
  static constexpr const char* kShowPraiseTime = "ShowPraiseTime";
  // Ticks of 100 ns in a day, and from 1 January of year 1 to the Unix epoch.
  static constexpr int64_t kTicksPerSecond = 10000000;
  static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
  static constexpr int64_t kEpochTicks = 62135596800LL * kTicksPerSecond;
  // A return from the store this soon after leaving earns nothing.
  static constexpr int64_t kMinStoreSeconds = 5;

  // The current streak of online wins.
  static inline int winCount = 0;
  // Unix seconds when the player left for the store page; 0 = none.
  static inline int64_t startReviewTime = 0;

  runtime::Ref<runtime::Text> rewardText;
  runtime::Ref<runtime::Button> reviewBtn;
  runtime::Ref<runtime::Button> closeBtn;

  RequestPraiseDialog();
  RequestPraiseDialog(const RequestPraiseDialog& o) : ComponentOf(o) {}

  static void Register();
  // A win adds one to the streak; a loss or a draw ends it.
  static void SetWinCount(bool isWin);
  // Opens the prompt when every condition holds (the profile is asked for
  // the player's games).
  static void Show();
  // The app went to the background (true) or came back (false).
  static void OnAppPause(bool paused);

  // The local date and time of a Unix time, in ticks since year 1.
  static int64_t LocalTicks(int64_t unixSeconds);
  // Whole days from a stored tick stamp to the start of today (local).
  static int64_t DaysSince(int64_t ticks, int64_t nowUnixSeconds);

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void DoClickMarketCommentBtn();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  // The open prompt's group, closed on the return from the store.
  static inline runtime::Ref<framework::UIGroup> openGroup_;
};

}  // namespace xq::game
