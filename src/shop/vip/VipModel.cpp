/*
 * Creates the VIP feature's state, proxy and config and answers queries from them.
 */
#include "shop/vip/VipModel.h"

#include <memory>

#include "core/client/Client.h"
#include "core/client/SystemModule.h"

namespace xq::shop {

VipModel::VipModel() {
  auto vo = std::make_unique<shop::VipVo>();
  auto proxy = std::make_unique<VipProxy>(vo.get());
  auto config = std::make_unique<VipConfig>();
  // The raw pointers must be taken before the moves into RegisterVPC, which leave the local
  // unique_ptrs empty.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

int VipModel::RemainTimes() const {
  core::Client* client = core::Client::Ins();
  const int64_t n = client && client->System ? client->System->VipAdTimes : 0;
  const int64_t d = n - config_->VipWatchAdTimes;
  // With 3 required, 1 watched gives 2, while 2 or more watched give 1.
  return d < 2 ? 1 : static_cast<int>(d);
}

const RewardList& VipModel::GerReward(int index) const {
  // Static, so the returned reference stays valid after the call.
  static const RewardList none;
  const RewardList* rewards = config_->Rewards(index);
  return rewards ? *rewards : none;
}

// Integer division drops the started day: 172799 seconds give "1".
std::string VipModel::RemainDayTime() const { return std::to_string(GetCurTime() / 86400); }

}  // namespace xq::shop
