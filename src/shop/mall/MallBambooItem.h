/*
 * Declares the store cell: UpdateCell draws the row it is given into the linked scene objects,
 * which Fields exposes by name.
 */
#pragma once

#include <memory>
#include <string>

#include "core/shop/IAPProduct.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"

namespace xq::shop {

// Draws a store product without selling it (no click handlers).
class MallBambooItem final : public runtime::ComponentOf<MallBambooItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "MallBambooItem";

  // Null after a row that held no product.
  std::shared_ptr<core::IAPProduct> _bambooInfo;
  // These references may be unset; UpdateCell tests each before use.
  runtime::Ref<runtime::Image> bambooIcon;
  runtime::Ref<runtime::GameObject> freeBtn, buyBtn, firstPayObj;
  runtime::Ref<runtime::Text> countText, costText, labFirst;

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::shop
