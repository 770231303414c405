#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/links/ClientEvent.h"
#include "core/shop/IAPProduct.h"
#include "framework/localisation/Localization.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"
#include "runtime/tween/Tween.h"

namespace xq::shop {

// One product of the store board: picture, name, amount, price and the
// first-purchase marks.
class StoreListItem final : public runtime::ComponentOf<StoreListItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "StoreListItem";

  runtime::Ref<runtime::Text> goodsName, goodsDes, goodsMoney, flagText;
  runtime::Ref<runtime::Image> goodsSprite;
  runtime::Ref<runtime::GameObject> firstPayObj, firstPayFlag;
  runtime::Ref<runtime::Button> btnBuy;
  float rmbPay = 0, usPay = 0;
  int bamboo = 0;
  std::shared_ptr<core::IAPProduct> product;

  // The price as the build and language show it.
  static std::string PriceText(float rmb, float us, bool tavona, framework::LanguageEnum lang);

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void DoClick();
  void StartPay();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// The store of bamboo for real money, with the bamboo counter and a video
// that grants bamboo. Opened by name (an activity banner).
class StoreBoard final
    : public runtime::ComponentOf<StoreBoard, framework::SingleUiBehaviour<StoreBoard>> {
 public:
  static constexpr const char* kTypeName = "StoreBoard";
  static inline const std::vector<std::string> UINames = {"UI/StoreBoard"};

  runtime::Ref<runtime::SimpleScroller> scroller;
  runtime::Ref<runtime::Text> bambooCountText, awardBambooText;
  runtime::Ref<runtime::Button> btnVideo, btnBack;

  StoreBoard() = default;
  StoreBoard(const StoreBoard& o) : ComponentOf(o) {}

  static void Register();
  static void Show();
  // The list of the purchase module's products, again.
  void RefreshList();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void OnAddCoinClick();
  void VideoPlayFinish();
  void OnBambooChanged();
  void PlayTween(runtime::Text& text);
  // Pulses run so far (for the screens' tests).
  int pulses = 0;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  core::ListenerHandle listener_ = 0;
  std::vector<runtime::TweenPtr> tweens_;
};

}  // namespace xq::shop
