#include "core/links/INetworkReq.h"

#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "json/JToken.h"

namespace xq::core {

namespace {

// Answers like a network module that has never connected: every request fails
// at once, without a tip, with the localised not-connected text.
class OfflineNetwork final : public INetworkReq {
 public:
  void Req(const std::string& action, framework::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    framework::RPCResp resp(framework::RPCReq::Make(-1, action, std::move(param)),
                            framework::LocalizedUtil::t("MOD_NETWORK_START_4"), json::JNull::New(),
                            nullptr);
    if (onDone) onDone(resp);
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  framework::RPCRouter router_;
};

INetworkReq* installed = nullptr;

}  // namespace

INetworkReq& INetworkReq::Current() {
  static OfflineNetwork offline;
  return installed ? *installed : offline;
}

void INetworkReq::Install(INetworkReq* network) { installed = network; }

bool INetworkReq::Installed() { return installed != nullptr; }

}  // namespace xq::core
