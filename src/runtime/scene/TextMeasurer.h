#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/TextUtil.h"

namespace xq::runtime {

// Font metrics the scene needs to lay out text (wrapping, best fit, preferred
// size). The window backend answers with real font metrics; headless runs use
// FixedTextMeasurer so layouts are deterministic.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width in pixels of one line of plain UTF-8 text (no line breaks inside).
  virtual float LineWidth(std::string_view text, const std::string& font, int size) const = 0;
  // Distance in pixels between the tops of two consecutive lines.
  virtual float LineHeight(const std::string& font, int size) const = 0;
  // The width of each code point of the text, in order, into out (replaced).
  // By default each code point is measured alone.
  virtual void Advances(std::string_view text, const std::string& font, int size,
                        std::vector<float>& out) const;
};

// Deterministic metrics: an ASCII character is half the font size wide, any
// other code point (CJK) a full font size; a line is 1.25 times the size high.
// The font path is ignored.
class FixedTextMeasurer : public TextMeasurer {
 public:
  float LineWidth(std::string_view text, const std::string& font, int size) const override;
  float LineHeight(const std::string& font, int size) const override;
  void Advances(std::string_view text, const std::string& font, int size,
                std::vector<float>& out) const override;
};

// The measurer used when a scene has no backend of its own.
const TextMeasurer& DefaultTextMeasurer();

}  // namespace xq::runtime
