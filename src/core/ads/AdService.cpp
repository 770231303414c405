/*
 * Decides when screens get interstitials and rewarded videos, and passes the accepted requests to
 * AdsModule. Interstitials go through a counter per placement, videos through a readiness test.
 * The start handlers pause the music and the finish handlers resume it before anything else, so it
 * returns even after an unwatched video. ShowVideoAsync gives the outcome as a value where
 * ShowVideo uses callbacks.
 */
#include "core/ads/AdService.h"

#include <memory>
#include <utility>

#include "core/ads/AdsModule.h"
#include "core/audio/AudioManager.h"
#include "core/client/Client.h"
#include "core/links/PlayerLinks.h"
#include "core/network/ConnectDialog.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"

namespace xq::core {

namespace {

void PauseMusic() {
  if (AudioManager* audio = AudioManager::Ins()) audio->VideoPlayStart();
}

void ResumeMusic() {
  if (AudioManager* audio = AudioManager::Ins()) audio->VideoPlayCancel();
}

AdsModule* Ads() {
  Client* c = Client::Ins();
  return c ? c->Ads : nullptr;
}

// A null answer, which AdsModule sends when it has no native bridge, counts as not watched.
bool Watched(const json::JObjectPtr& answer) { return answer && answer["Status"]->OptBool(false); }

}  // namespace

AdService* AdService::Ins() {
  AdsModule* ads = Ads();
  return ads ? &ads->Service : nullptr;
}

int AdService::InterCount(const std::string& placement) const {
  auto it = interCount_.find(placement);
  return it == interCount_.end() ? 0 : it->second;
}

// Changes the count, so asking here and then calling ShowInter counts twice. With a target of 3,
// two calls store 1 and 2 and return false; the third resets to 0 and returns true. Without a
// target table or a placement name it returns true and counts nothing.
bool AdService::CheckInter(const std::string& placement) {
  Client* c = Client::Ins();
  json::JTokenPtr target = c && c->Config ? (*c->Config)["InterAd"] : json::JTokenPtr();
  json::JObjectPtr targets = target ? target->GetObject() : json::JObjectPtr();
  if (!targets || placement.empty()) return true;
  const int count = InterCount(placement) + 1;
  json::JTokenPtr t = (*targets)[placement];
  // A missing or non-numeric target becomes 0, which the count of at least 1 always reaches.
  const int want = t && t->IsNumber() ? static_cast<int>(t->AsDouble()) : 0;
  if (count < want) {
    interCount_[placement] = count;
    return false;
  }
  interCount_[placement] = 0;
  return true;
}

// Neither callback runs when the cap holds the ad back or no ad module exists, so callers must not
// wait for finishCb to go on.
void AdService::ShowInter(const std::string& placement, Action finishCb, Action startCb) {
  if (!CheckInter(placement)) return;
  AdsModule* ads = Ads();
  if (!ads) return;
  runtime::Log::Info("[" + placement + "] => ShowInter");
  ads->ShowInter(
      placement,
      [startCb = std::move(startCb)](json::JObjectPtr) {
        PauseMusic();
        if (startCb) startCb();
      },
      [finishCb = std::move(finishCb)](json::JObjectPtr) {
        ResumeMusic();
        if (finishCb) finishCb();
      });
}

void AdService::ShowVideo(bool needConnect, Action finishCb, Action startCb) {
  AdsModule* ads = Ads();
  if (!ads || !ads->IsVideoReady("")) {
    PlayerLinks::ShowTip(framework::LocalizedUtil::t("No_Video_See"));
    return;
  }
  ads->ShowVideo(
      "",
      [startCb = std::move(startCb)](json::JObjectPtr) {
        PauseMusic();
        if (startCb) startCb();
      },
      [needConnect, finishCb = std::move(finishCb)](json::JObjectPtr answer) {
        ResumeMusic();
        if (!Watched(answer)) {
          PlayerLinks::ShowTip(framework::LocalizedUtil::t("UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"));
          return;
        }
        if (needConnect) {
          // The dialog takes over finishCb, so it is not called directly on this path.
          ConnectDialog::Show(finishCb);
        } else if (finishCb) {
          finishCb();
        }
      });
}

runtime::Task<int> AdService::ShowVideoAsync(bool needConnect) {
  AdsModule* ads = Ads();
  if (!ads || !ads->IsVideoReady("")) {
    PlayerLinks::ShowTip(framework::LocalizedUtil::t("No_Video_See"));
    co_return kNoVideo;
  }
  runtime::Completion<bool> done;
  ads->ShowVideo(
      "", [](json::JObjectPtr) { PauseMusic(); },
      [done](json::JObjectPtr answer) {
        ResumeMusic();
        done.Resolve(Watched(answer));
      });
  if (!co_await done) {
    PlayerLinks::ShowTip(framework::LocalizedUtil::t("UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"));
    co_return kNotWatched;
  }
  if (!needConnect) co_return kWatched;
  // The client is looked up after the wait, since it may have changed while the video played.
  Client* c = Client::Ins();
  if (c && c->Network) co_await c->Network->ConnectAsync();
  // No callback is passed and the result follows at once, so kWatched does not say that the dialog
  // is finished.
  ConnectDialog::Show(nullptr);
  co_return kWatched;
}

}  // namespace xq::core
