/*
 * Builds the first-purchase module from its vo, proxy and reward table, and looks up the video
 * pack's rewards.
 */
#include "shop/events/FirstPayModel.h"

#include <memory>

namespace xq::shop {

FirstPayModel::FirstPayModel() {
  auto vo = std::make_unique<shop::FirstPayVo>();
  auto proxy = std::make_unique<FirstPayProxy>(vo.get());
  auto config = std::make_unique<FirstPayConfig>();
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

const RewardList& FirstPayModel::VideoRewards() const {
  // Static, so the returned reference stays valid when row 1 is missing.
  static const RewardList none;
  const RewardList* rewards = config_->Rewards(1);
  return rewards ? *rewards : none;
}

}  // namespace xq::shop
