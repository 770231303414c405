#pragma once

#include <cstdint>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"

namespace xq::framework {

// Closes the top group of the root UI stack when clicked, and on the
// release of Escape (the phone's back key) unless told not to or in
// television mode, where the back key goes through the cancel items.
class MenuBackBtn final : public runtime::ComponentOf<MenuBackBtn>,
                          public runtime::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "MenuBackBtn";
  bool destroy = true;
  bool dontRespondToEscapeKey = false;

  void OnPointerClick(runtime::PointerEventData&) override { Back(); }
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Back();
};

}  // namespace xq::framework
