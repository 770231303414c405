#pragma once

#include <functional>
#include <string_view>

namespace xq::runtime {

// Easing curves: each maps elapsed share 0..1 to progress (0 at 0, 1 at 1;
// Back and Elastic overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float Evaluate(Ease ease, float t);
// The curve by name ("OutCubic"); false when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

// A curve given by code (a designer's curve through chosen points).
using EaseCurve = std::function<float(float)>;

}  // namespace xq::runtime
