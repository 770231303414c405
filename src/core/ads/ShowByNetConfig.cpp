/*
 * Sets an element's active state once, in Awake, from the configuration switch of its link.
 */
#include "core/ads/ShowByNetConfig.h"

#include "core/client/Client.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

void ShowByNetConfig::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<ShowByNetConfig>();
}

void ShowByNetConfig::Fields(runtime::FieldVisitor& v) {
  ComponentOf<ShowByNetConfig>::Fields(v);
  // ExternalLink starts at 1 but the name list at 0: SNS, 4, is visited as 3 and shifted back
  // afterwards, whatever the visitor stored.
  int link = static_cast<int>(type) - 1;
  v.EnumNamed("type", link, {"UserFeedback", "UserCenter", "CDKey", "SNS"});
  type = static_cast<ExternalLink>(link + 1);
}

bool ShowByNetConfig::IsOn(ExternalLink link) {
  Client* c = Client::Ins();
  if (!c || !c->Config) return false;
  const ClientConfig& config = *c->Config;
  switch (link) {
    case ExternalLink::UserFeedback:
      return config.SupportFeedback;
    case ExternalLink::UserCenter:
      return config.SupportUserCenter;
    case ExternalLink::CDKey:
      return config.SupportCDKey;
    case ExternalLink::SNS:
      return config.SupportSNS;
  }
  // Reached only by a value outside the enum, which counts as off.
  return false;
}

void ShowByNetConfig::Awake() { gameObject().SetActive(IsOn(type)); }

}  // namespace xq::core
