#include "core/login/SarroModule.h"

#include <exception>
#include <random>
#include <utility>

#include "core/client/Client.h"
#include "core/client/Defines.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::DateTimeExt;
using framework::PlayerPrefsAES;
using framework::TimeUtil;
using runtime::Log;

namespace {

int DrawCoins() {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(SarroModule::kMinCoins,
                                            SarroModule::kMaxCoinsExcluded - 1)(engine);
}

void Tell(const SarroModule::OnDone& onDone, bool ok) {
  if (!onDone) return;
  try {
    onDone(ok);
  } catch (const std::exception& e) {
    Log::Error(std::string("[Sarro] reward callback failed: ") + e.what());
  } catch (...) {
    Log::Error("[Sarro] reward callback failed");
  }
}

}  // namespace

void SarroModule::Init(const framework::JsonLiteDB&, Done done) {
  todayClickTime = PlayerPrefsAES::GetLong(Defines::TodaySarroGetTime, 0);
  if (done) done();
}

bool SarroModule::IsSarro() const {
  const Client* client = Client::Ins();
  if (!client || !client->Config) return false;
  return client->Config->TypeName == "sarro" && client->Config->SupportSarro;
}

bool SarroModule::CanGet() const {
  return DateTimeExt::GetTodayStart(todayClickTime) <
         DateTimeExt::GetTodayStart(TimeUtil::Timestamp());
}

void SarroModule::GetReward(OnDone onDone) {
  if (claiming_) {
    Log::Warning("[Sarro] a claim is already on its way");
    Tell(onDone, false);
    return;
  }
  const LoginLinks::CoinRewardRequest& request = LoginLinks::Ins().RequestCoinReward;
  if (!request) {
    Log::Error("[Sarro] no coin reward request is connected");
    Tell(onDone, false);
    return;
  }
  claiming_ = true;
  // The day of the claim is the day it was asked for, even when the answer
  // comes after midnight.
  const int64_t askedAt = TimeUtil::Timestamp();
  runtime::OwnerToken alive = life_.Token();
  auto answered = std::make_shared<bool>(false);
  auto finish = [this, alive, askedAt, answered, onDone = std::move(onDone)](bool ok) {
    if (*answered) return;  // a request layer that answers twice books once
    *answered = true;
    if (alive.expired()) return;
    claiming_ = false;
    if (ok) {
      todayClickTime = askedAt;
      PlayerPrefsAES::SetLong(Defines::TodaySarroGetTime, todayClickTime);
    }
    Tell(onDone, ok);
  };
  try {
    request(DrawCoins(), true, finish);
  } catch (const std::exception& e) {
    Log::Error(std::string("[Sarro] coin reward request failed: ") + e.what());
    finish(false);
  } catch (...) {
    Log::Error("[Sarro] coin reward request failed");
    finish(false);
  }
}

}  // namespace xq::core
