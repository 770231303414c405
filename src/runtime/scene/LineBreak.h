#pragma once

#include <cstddef>
#include <string_view>

namespace xq::runtime {

// East Asian line-breaking rules for wrapping text: closing punctuation never
// starts a line and an opening bracket never ends one.
struct LineBreak {
  // Closing punctuation, Chinese and Latin forms ("，" "。" "）" "," ")" ...).
  static bool NoLineStart(char32_t c);
  // Opening brackets and quotes ("（" "「" "(" "[" ...).
  static bool NoLineEnd(char32_t c);
  // Whether a line may break before byte `pos` of `text` (0 < pos < size):
  // after a space, or next to a non-ASCII character (CJK breaks between any
  // two characters), unless the rules above forbid it.
  static bool CanBreakBefore(std::string_view text, size_t pos);
};

}  // namespace xq::runtime
