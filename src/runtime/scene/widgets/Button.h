/*
 * A control that turns a pointer click into an onClick event, with its press state and tint coming
 * from Selectable.
 */
#pragma once

#include "runtime/scene/widgets/Selectable.h"

namespace xq::runtime {

class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Button";
  Event<> onClick;
  void OnPointerClick(PointerEventData&) override;
};

}  // namespace xq::runtime
