#pragma once

#include <functional>

#include "runtime/scene/GameObject.h"

namespace xq::runtime {

// The desktop's stand-in for a rewarded video: a dark full-screen overlay
// with a countdown and a close button, drawn above every screen. It reports
// watched once the seconds have run on the frame loop's clock, or not
// watched when it is closed before; then it removes itself. Returns the
// overlay's object.
GameObject* ShowStandInVideo(double seconds, std::function<void(bool watched)> done);

}  // namespace xq::runtime
