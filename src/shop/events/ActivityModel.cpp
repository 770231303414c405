/*
 * Builds the activities module and picks which held activities to show. The config holds the
 * activities, and both the vo and the proxy work on that same config. The list is filtered and
 * sorted afresh on each call, so it follows the clock and the latest replies.
 */
#include "shop/events/ActivityModel.h"

#include <algorithm>
#include <memory>

#include "core/client/Client.h"
#include "core/client/EventManager.h"

namespace xq::shop {

ActivityModel::ActivityModel() {
  auto config = std::make_unique<ActivityConfig>();
  auto vo = std::make_unique<ActivityVo>(config.get());
  auto proxy = std::make_unique<ActivityProxy>(vo.get(), config.get());
  // The raw pointers are taken before RegisterVPC, because the moves leave the unique_ptrs empty.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

ActivityModel* ActivityModel::Ins() {
  core::Client* c = core::Client::Ins();
  return c ? dynamic_cast<ActivityModel*>(c->Activity) : nullptr;
}

std::vector<ActivityInfoPtr> ActivityModel::GetAllShowActivity() const {
  core::Client* c = core::Client::Ins();
  // A missing client or client config counts as no video support.
  return GetAllShowActivity(c && c->Config && c->Config->SupportIAA);
}

std::vector<ActivityInfoPtr> ActivityModel::GetAllShowActivity(bool video) const {
  std::vector<ActivityInfoPtr> out;
  for (const auto& [id, info] : config_->activityDict()) {
    if (!info->IsShow()) continue;
    if (!video && info->GotoViewName && *info->GotoViewName == "RemoveAdsDialog") continue;
    out.push_back(info);
  }
  std::sort(out.begin(), out.end(), [](const ActivityInfoPtr& a, const ActivityInfoPtr& b) {
    if (a->Index != b->Index) return a->Index < b->Index;
    if (a->StartTime != b->StartTime) return a->StartTime > b->StartTime;
    return a->ID > b->ID;
  });
  return out;
}

void ActivityModel::CheckBannerLoading() const {
  // One unloaded activity is enough to hold the event back. A replaced activity starts unloaded
  // again.
  for (const auto& [id, info] : config_->activityDict())
    if (!info->isLoaded) return;
  core::EventManager::Activity_BannerLoaded.Trigger();
}

}  // namespace xq::shop
