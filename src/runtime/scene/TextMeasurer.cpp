#include "runtime/scene/TextMeasurer.h"

#include "base/TextUtil.h"

namespace xq::runtime {

float FixedTextMeasurer::LineWidth(std::string_view text, const std::string&, int size) const {
  float w = 0;
  for (size_t p = 0; p < text.size();) {
    size_t next = base::Utf8Next(text, p);
    w += (next - p == 1 ? 0.5f : 1.0f) * static_cast<float>(size);
    p = next;
  }
  return w;
}

float FixedTextMeasurer::LineHeight(const std::string&, int size) const {
  return 1.25f * static_cast<float>(size);
}

const TextMeasurer& DefaultTextMeasurer() {
  static const FixedTextMeasurer measurer;
  return measurer;
}

}  // namespace xq::runtime
