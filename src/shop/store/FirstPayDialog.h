#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/links/ClientEvent.h"
#include "core/shop/IAPProduct.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"
#include "shop/RewardTableConfig.h"

namespace xq::shop {

class ItemIconInfo;

// The main board's first-purchase button: shown by the build (the product
// list with store purchases, the server's count with videos), hidden after
// the pack was granted.
class FirstPayButton final : public runtime::ComponentOf<FirstPayButton> {
 public:
  static constexpr const char* kTypeName = "FirstPayButton";
  // The live button, or null.
  static inline FirstPayButton* ins = nullptr;

  runtime::Ref<runtime::Text> labTitle;

  void SetActive(bool canShow);
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// The first-purchase offer: bought as a store product, or claimed with one
// watched video (row 1 of the "FirstPay" table).
class FirstPayDialog final : public runtime::ComponentOf<FirstPayDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "FirstPayDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/FirstPayDialog"};

  std::shared_ptr<core::IAPProduct> firstPay;
  RewardList Rewards;
  // The fixed reward icons are the ItemIconInfo children of iconsRoot.
  runtime::Ref<runtime::GameObject> iconsRoot;
  runtime::Ref<runtime::GameObject> objTitle, objAd, objNormal;
  runtime::Ref<runtime::Text> labTitle;
  runtime::Ref<runtime::Button> btnBuy, btnVideo, btnClose;

  FirstPayDialog() = default;
  FirstPayDialog(const FirstPayDialog& o) : ComponentOf(o) {}

  static void Register();
  // With store purchases the product list is refreshed first.
  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void SetData();
  void OnBuyClick();
  void OnBuyFirstPayEvent();
  void Close();
  std::vector<ItemIconInfo*> icons() const;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void startPay();
  core::ListenerHandle listener_ = 0;
};

}  // namespace xq::shop
