/*
 * Makes this stack the app's tip stack when it wakes.
 */
#include "core/start/ModTip.h"

namespace xq::core {

void ModTip::Awake() {
  ComponentOf::Awake();
  framework::AppStacks::SetTip(this);
}

}  // namespace xq::core
