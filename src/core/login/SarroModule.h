#pragma once

#include <cstdint>
#include <functional>

#include "core/links/BaseModule.h"
#include "core/links/LoginLinks.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The daily coin gift of the builds made for one phone maker's store. It
// decides whether this build is that channel's, whether today's gift (days
// start at 00:00 UTC+8) is still open, and claims it from the server.
//
// A claim counts only once the server has granted it: a failed request
// leaves the day's gift open, a second claim is refused while one is on its
// way, and onDone hears the real outcome.
class SarroModule : public BaseModule {
 public:
  using OnDone = LoginLinks::OnDone;

  static constexpr int kMinCoins = 500;
  static constexpr int kMaxCoinsExcluded = 1500;

  // Loads the last claim time from the secure preference, then done.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // The configuration's TypeName is "sarro" and SupportSarro is on.
  bool IsSarro() const;
  // Today's gift has not been claimed yet.
  bool CanGet() const;
  // Claims a random 500 to 1499 coins; onDone (when given) gets the outcome.
  void GetReward(OnDone onDone);
  bool Claiming() const { return claiming_; }

  // When the gift was last claimed (Unix seconds, 0 before the first claim).
  int64_t todayClickTime = 0;

 private:
  bool claiming_ = false;
  runtime::Lifetime life_;
};

}  // namespace xq::core
