#pragma once

#include "framework/ui/focus/FocusRoot.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {

// Receives the back key while enabled: the most recently enabled one is
// clicked when back is released.
//
// On a phone the back key (Escape) reaches the same items: the most recently
// enabled one of the top screen group is clicked on its release, unless its
// object carries a MenuBackBtn, which answers the key itself.
class FocusCancelItem final : public runtime::ComponentOf<FocusCancelItem> {
 public:
  static constexpr const char* kTypeName = "FocusCancelItem";
  // The nearest root above the item.
  FocusRoot* Root() const { return GetComponentInParent<FocusRoot>(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

// While enabled, the back key only reaches a cancel item of the top root.
class FocusShieldCancelItem final : public runtime::ComponentOf<FocusShieldCancelItem> {
 public:
  static constexpr const char* kTypeName = "FocusShieldCancelItem";

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Clicked on the release of the remote's menu key while it is the most
// recently enabled one.
class FocusMenuItem final : public runtime::ComponentOf<FocusMenuItem> {
 public:
  static constexpr const char* kTypeName = "FocusMenuItem";

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The same for the home key.
class FocusHomeItem final : public runtime::ComponentOf<FocusHomeItem> {
 public:
  static constexpr const char* kTypeName = "FocusHomeItem";

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Shows its object only while navigation is on (checked when enabled).
class EnableOnFocusable final : public runtime::ComponentOf<EnableOnFocusable> {
 public:
  static constexpr const char* kTypeName = "EnableOnFocusable";

 protected:
  void OnEnable() override;
};

// Hides its object while navigation is on (checked when enabled).
class DisableOnFocusable final : public runtime::ComponentOf<DisableOnFocusable> {
 public:
  static constexpr const char* kTypeName = "DisableOnFocusable";

 protected:
  void OnEnable() override;
};

}  // namespace xq::framework
