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

  // On a button the button's own click goes back (so a disabled button
  // stays disabled); elsewhere a click on the object does.
  void OnPointerClick(runtime::PointerEventData&) override {
    if (!onButton_) Back();
  }
  void Fields(runtime::FieldVisitor& v) override;

  // One back-key release goes one step back: the first handler to claim the
  // frame's release acts on it, every other one leaves it. True once per
  // frame.
  static bool ClaimBackKey();
  // Whether the object belongs to the top group of the root screen stack
  // (only that group's controls answer the back key).
  static bool InTopGroup(const runtime::GameObject& object);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Back();
  bool onButton_ = false;
};

}  // namespace xq::framework
