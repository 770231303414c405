#include "stall/StallModel.h"

#include <utility>

#include "core/client/EventManager.h"
#include "runtime/core/Log.h"

namespace xq::stall {

StallModel::StallModel(const core::ClientEvent* evtConnect) : evtConnect_(evtConnect) {
  auto vo = std::make_unique<StallVo>();
  auto proxy = std::make_unique<StallProxy>(vo.get());
  auto config = std::make_unique<StallConfig>();
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

StallModel::~StallModel() { StopListening(); }

void StallModel::Ready() {
  BaseModel::Ready();
  StopListening();
  if (!evtConnect_) {
    runtime::Log::Warning(
        "[StallModel] no connect event: the stall is not re-entered after a login");
    return;
  }
  connectHandle_ = evtConnect_->Register(
      [this](const core::ClientEvent&, const core::EventArgs&) { OnConnect(); }, life_.Token());
}

void StallModel::Destroy() {
  BaseModel::Destroy();
  vo_->Clean();
  StopListening();
}

void StallModel::StopListening() {
  if (evtConnect_ && connectHandle_) evtConnect_->Remove(connectHandle_);
  connectHandle_ = 0;
}

void StallModel::OnConnect() {
  if (auto id = NowStallID()) runtime::Spawn(ReEnter(*id), life_.Token());
}

runtime::Task<void> StallModel::ReEnter(int32_t stallID) {
  co_await proxy_->EnterStall(stallID);
  // Open stall screens redraw, whatever the outcome.
  core::EventManager::EventOnMemberEnter.Trigger();
}

std::shared_ptr<board::StallDeskInfo> StallModel::DeskByID(int32_t deskID) const {
  if (!vo_->NowStall) return nullptr;
  auto it = vo_->NowStall->Desks.find(deskID);
  return it == vo_->NowStall->Desks.end() ? nullptr : it->second;
}

std::optional<int32_t> StallModel::NowStallID() const {
  if (!vo_->NowStall) return std::nullopt;
  return vo_->NowStall->ID;
}

runtime::Task<framework::RPCResp> StallModel::EnterStall(int32_t id) {
  return proxy_->EnterStall(id);
}

runtime::Task<framework::RPCResp> StallModel::JoinDesk(int32_t id, std::string passwd) {
  return proxy_->JoinDesk(id, std::move(passwd));
}

}  // namespace xq::stall
