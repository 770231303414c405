/*
 * Steps through UTF-8 text one code point at a time to turn it into widths, either by asking
 * LineWidth about each piece or by a fixed formula.
 */
#include "runtime/scene/TextMeasurer.h"

#include "base/TextUtil.h"

namespace xq::runtime {

float FixedTextMeasurer::LineWidth(std::string_view text, const std::string&, int size) const {
  float w = 0;
  for (size_t p = 0; p < text.size();) {
    size_t next = base::Utf8Next(text, p);
    // A code point stored in one byte counts half the size: "aé" at size 20 is 10 + 20 = 30.
    w += (next - p == 1 ? 0.5f : 1.0f) * static_cast<float>(size);
    p = next;
  }
  return w;
}

void TextMeasurer::Advances(std::string_view text, const std::string& font, int size,
                            std::vector<float>& out) const {
  out.clear();
  for (size_t p = 0; p < text.size();) {
    size_t next = base::Utf8Next(text, p);
    // Each piece is measured without its neighbours, so with a kerning font the sum can differ
    // from the LineWidth of the whole text.
    out.push_back(LineWidth(text.substr(p, next - p), font, size));
    p = next;
  }
}

void FixedTextMeasurer::Advances(std::string_view text, const std::string&, int size,
                                 std::vector<float>& out) const {
  out.clear();
  for (size_t p = 0; p < text.size();) {
    size_t next = base::Utf8Next(text, p);
    out.push_back((next - p == 1 ? 0.5f : 1.0f) * static_cast<float>(size));
    p = next;
  }
}

float FixedTextMeasurer::LineHeight(const std::string&, int size) const {
  return 1.25f * static_cast<float>(size);
}

const TextMeasurer& DefaultTextMeasurer() {
  static const FixedTextMeasurer measurer;
  return measurer;
}

}  // namespace xq::runtime
