/*
 * Decides when to ask the player for a store review, shows the prompt and grants the reward on the
 * return from the store. SetWinCount feeds a static streak; Show tests it with the stored flags
 * and dates first, and only then spends a request on the player's profile, whose reply opens the
 * prompt. OnUIShow counts showings and stores the stamp that DaysSince later measures from. The
 * review button notes the leave time in a static, which the static OnAppPause reads on the return,
 * so the reward needs no dialog instance.
 */
#include "game/online/RequestPraiseDialog.h"

#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/SystemModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/PlayerLinks.h"
#include "core/native/NativeModule.h"
#include "core/player/FullPlayerInfo.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/UIMod.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using framework::LocalizedUtil;
using framework::PlayerPrefsAES;

namespace {

core::SystemModule* System() {
  core::Client* c = core::Client::Ins();
  return c ? c->System : nullptr;
}

// Falls back to 1000 when there is no client or system module. The label and the reward tip both
// read the amount here, so they share that fallback.
int ReviewReward() { return System() ? System()->ReviewReward : 1000; }

}  // namespace

RequestPraiseDialog::RequestPraiseDialog() = default;

void RequestPraiseDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<RequestPraiseDialog>();
}

void RequestPraiseDialog::SetWinCount(bool isWin) { winCount = isWin ? winCount + 1 : 0; }

int64_t RequestPraiseDialog::LocalTicks(int64_t unixSeconds) {
  // Uses the clock's current UTC offset. With an offset of 3600, Unix second 0 becomes kEpochTicks
  // + 36,000,000,000, which is 01:00 local time.
  const int64_t local = unixSeconds + runtime::FrameLoop::Ins().clock().UtcOffsetSeconds();
  return kEpochTicks + local * kTicksPerSecond;
}

int64_t RequestPraiseDialog::DaysSince(int64_t ticks, int64_t nowUnixSeconds) {
  const int64_t now = LocalTicks(nowUnixSeconds);
  // Drops the time of day, so the count turns at local midnight. A stamp from yesterday 15:00 read
  // today at 10:00 is 9 hours before midnight and gives 0 days; tomorrow the span is 33 hours and
  // gives 1.
  const int64_t todayStart = now - now % kTicksPerDay;
  const int64_t span = todayStart - ticks;
  // Whole days, cut toward zero as a time span counts them.
  return span / kTicksPerDay;
}

void RequestPraiseDialog::Show() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Config || !c->Config->SupportReview) return;
  core::SystemModule* sys = System();
  // Without a system module a single win is enough.
  if (winCount < (sys ? sys->ContinueWinCount : 1)) return;
  if (PlayerPrefsAES::GetBool(kHadAlreadyReview, false)) return;
  // A player with no stored stamp reads 0, the start of year 1, so the count runs to hundreds of
  // thousands of days and passes the test below.
  const int64_t days =
      DaysSince(PlayerPrefsAES::GetLong(kLastShowTime, 0), framework::TimeUtil::Timestamp());
  if (days < (sys ? sys->ReviewDays : 15)) return;
  core::PlayerModule* player = c->Player;
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", player ? player->ID : 0);
  core::INetworkReq::Current().Req("User.GetUserInfo", param, true,
                                   [](const framework::RPCResp& resp) {
                                     // A failed or malformed reply ends quietly. The streak is
                                     // left as it is, so the next call of Show can ask again.
                                     if (!resp.Success() || !resp.Ret || !resp.Ret->IsObject())
                                       return;
                                     const core::FullPlayerInfo profile(*resp.Ret);
                                     // Looked up again because the reply arrives later than the
                                     // check above; no pointer from the time of the request is
                                     // kept.
                                     core::SystemModule* s = System();
                                     if (profile.TotalGame() < (s ? s->NeedGameCount : 30)) return;
                                     if (framework::UIMod<>* menu = framework::AppStacks::Menu())
                                       menu->Overlay(UINames);
                                   });
}

void RequestPraiseDialog::Awake() {
  ComponentOf::Awake();
  if (rewardText)
    rewardText->SetText(LocalizedUtil::t("RequestPraiseDialog_tips_6", {ReviewReward()}));
  if (reviewBtn) reviewBtn->onClick.AddListener([this] { DoClickMarketCommentBtn(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void RequestPraiseDialog::OnUIShow(const framework::UIArgs&) {
  openGroup_ = runtime::Ref<framework::UIGroup>(Group());
  core::StatEvent::请求好评.Trigger();
  core::SystemModule* sys = System();
  const int limit = sys ? sys->LimitShowTimes : 3;
  // The counter starts at 1. With a limit of 3, the first two showings store 2 and 3, and the
  // third resets it to 1 and stamps the time, which starts the pause of days.
  const int n = PlayerPrefsAES::GetInt(kShowPraiseTime, 1);
  if (n == limit) {
    PlayerPrefsAES::SetInt(kShowPraiseTime, 1);
    PlayerPrefsAES::SetLong(kLastShowTime, LocalTicks(framework::TimeUtil::Timestamp()));
  } else {
    PlayerPrefsAES::SetInt(kShowPraiseTime, n + 1);
  }
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->ShowBanner("");
}

void RequestPraiseDialog::OnUIClose() {
  // The next prompt needs a whole new streak.
  winCount = 0;
  // Cleared only while it still names this dialog's group, so closing an older prompt does not
  // forget a newer one.
  if (openGroup_.get() == Group()) openGroup_.reset();
  ComponentOf::OnUIClose();
}

void RequestPraiseDialog::DoClickMarketCommentBtn() {
  core::NativeModule::Review();
  // A value other than 0 marks a trip to the store as under way; OnAppPause ignores returns
  // without it.
  startReviewTime = framework::TimeUtil::Timestamp();
  // Set at the click, not at the reward, so even a player who comes straight back is not asked
  // again.
  PlayerPrefsAES::SetBool(kHadAlreadyReview, true);
  core::StatEvent::鼓励一下.Trigger();
}

void RequestPraiseDialog::OnAppPause(bool paused) {
  if (paused || startReviewTime == 0) return;
  // The comparison is strict: a trip of 5 seconds earns nothing, one of 6 does.
  if (framework::TimeUtil::Timestamp() - startReviewTime > kMinStoreSeconds) {
    core::Client* c = core::Client::Ins();
    if (c && c->Player) {
      c->Player->GetReviewReward([](bool ok) {
        if (ok) core::PlayerLinks::ShowTip(LocalizedUtil::t("Get_Some_Money", {ReviewReward()}));
      });
    }
  }
  // Ends the trip whether or not it earned the reward, so a later return to the app cannot grant
  // it twice.
  startReviewTime = 0;
  // Only the prompt's own group closes: a screen opened above it meanwhile
  // stays, and the prompt then waits for its own close button.
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  // OnUIClose has already emptied the group if the player closed the prompt in the meantime, and
  // then nothing is left to close.
  if (!menu || !openGroup_) return;
  if (menu->IsTopLayer(openGroup_.get()))
    menu->Back(true);
  else
    runtime::Log::Info("[UI] the review prompt is covered: left open");
}

void RequestPraiseDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("rewardText", runtime::SlotFor(rewardText));
  v.Reference("reviewBtn", runtime::SlotFor(reviewBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::game
