#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/shop/IAPProduct.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"
#include "shop/RewardTableConfig.h"

namespace xq::shop {

class VipModel;

// The VIP offer: in builds with store purchases the VIP product is bought;
// otherwise VIP is earned by watching videos, and the click after the last
// one claims row 1 of the VIP table.
class VipDialog final : public runtime::ComponentOf<VipDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "VipDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/VipDialog"};

  runtime::Ref<runtime::Text> labVipDescAd, labVipDesc, labTitle;
  runtime::Ref<runtime::GameObject> goAd, goNormal, goVip;
  runtime::Ref<runtime::Button> btnBuy, btnVideo, btnRewards, btnClose;

  std::shared_ptr<core::IAPProduct> vipIAP;
  RewardList rewards;

  VipDialog() = default;
  VipDialog(const VipDialog& o) : ComponentOf(o) {}

  static void Register();
  // With store purchases the product list is refreshed first.
  static void Show();
  // The ad layout's line: VIP active, else the videos still needed.
  static std::string AdDescription();

  void OnUIShow(const framework::UIArgs& args) override;
  runtime::Task<void> OnBuyClick();
  void OnSkinViewClick();
  void Close();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void startPay();
  void onVideoWatched();
};

// The VIP module of the client, or null.
VipModel* Vip();

}  // namespace xq::shop
