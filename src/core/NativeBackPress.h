#pragma once

#include "runtime/scene/GameObject.h"

namespace xq::core {

// Asks the host to quit when the back key (Escape) is released. It acts only
// where a screen layout places it; the client never creates it by itself.
class NativeBackPress final : public runtime::ComponentOf<NativeBackPress> {
 public:
  static constexpr const char* kTypeName = "NativeBackPress";

  // Makes the component known to layout files (once).
  static void RegisterType();

 protected:
  void Update() override;
};

}  // namespace xq::core
