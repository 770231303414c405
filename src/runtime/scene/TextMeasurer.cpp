#include "runtime/scene/TextMeasurer.h"

namespace xq::runtime {

size_t Utf8Next(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  auto c = static_cast<unsigned char>(text[pos]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (pos + len > text.size()) return pos + 1;
  for (size_t i = 1; i < len; i++)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return pos + 1;
  return pos + len;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t p = 0; p < text.size(); p = Utf8Next(text, p)) n++;
  return n;
}

float FixedTextMeasurer::LineWidth(std::string_view text, const std::string&, int size) const {
  float w = 0;
  for (size_t p = 0; p < text.size();) {
    size_t next = Utf8Next(text, p);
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
