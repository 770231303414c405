#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::core {

// Asks the host to quit when the back key is released. Escape stands for the
// phone's and the remote's back key on every build, so it acts on each of
// them, but only where a screen layout places it: the client never creates
// it by itself. A screen with its own back-key handling (the start board's
// quit question) should not carry it too, or one press is handled twice.
class NativeBackPress final : public runtime::ComponentOf<NativeBackPress> {
 public:
  static constexpr const char* kTypeName = "NativeBackPress";

  // Makes the component known to layout files (once).
  static void RegisterType();

 protected:
  void Update() override;
};

}  // namespace xq::core
