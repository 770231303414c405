#pragma once

#include <functional>
#include <map>
#include <string>

#include "runtime/core/Task.h"

namespace xq::core {

// What the screens ask of the ads: interstitials behind a frequency cap per
// placement, and rewarded videos with the music paused while they play. The
// cap's targets are the configuration value "InterAd" (placement -> count),
// read at each call so that a change takes effect at once; the counts live
// in memory and start from 0 with every client.
class AdService {
 public:
  using Action = std::function<void()>;

  // Video outcomes of the awaitable form.
  static constexpr int kNoVideo = -1;
  static constexpr int kNotWatched = 0;
  static constexpr int kWatched = 1;

  // The live client's service (the ad module holds it), or null.
  static AdService* Ins();

  // Counts the call against the placement's target: true when this call
  // shows. Counted before the ad module's own suppression is asked, so a
  // suppressed call still counts.
  bool CheckInter(const std::string& placement);
  void ShowInter(const std::string& placement, Action finishCb = nullptr, Action startCb = nullptr);
  // A rewarded video; finishCb runs only when it was watched to the end
  // (after the login when needConnect).
  void ShowVideo(bool needConnect, Action finishCb = nullptr, Action startCb = nullptr);
  // kNoVideo, kNotWatched or kWatched.
  runtime::Task<int> ShowVideoAsync(bool needConnect);

  // The count kept for a placement (0 when none).
  int InterCount(const std::string& placement) const;

 private:
  std::map<std::string, int> interCount_;
};

}  // namespace xq::core
