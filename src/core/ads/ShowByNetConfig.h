#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::core {

enum class ExternalLink { UserFeedback = 1, UserCenter = 2, CDKey = 3, SNS = 4 };

// Shows its element only when the configuration switch of its link is on:
// SupportFeedback, SupportUserCenter, SupportCDKey or SupportSNS.
class ShowByNetConfig final : public runtime::ComponentOf<ShowByNetConfig> {
 public:
  static constexpr const char* kTypeName = "ShowByNetConfig";
  static void RegisterType();

  ExternalLink type = ExternalLink::SNS;

  // The switch of the link in the live client's configuration (off without one).
  static bool IsOn(ExternalLink link);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::core
