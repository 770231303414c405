/*
 * Swaps line breaks for a printable placeholder and back, and tests UTF-8 text for Chinese
 * characters; each function works on its arguments alone.
 */
#include "framework/localisation/LocalizedUtil.h"

#include "base/TextUtil.h"

namespace xq::framework {

namespace {

// from must not be empty, because pos moves on only by its length after a hit.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

std::string LocalizedUtil::RecoverNewLine(std::string_view text) {
  return ReplaceAll(text, NEWLINE_PLACEHOLDER, "\r\n");
}

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
  // The pair goes first so that it becomes one placeholder; with "\r" first, "a\r\nb" would get
  // two.
  std::string s = ReplaceAll(text, "\r\n", NEWLINE_PLACEHOLDER);
  s = ReplaceAll(s, "\r", NEWLINE_PLACEHOLDER);
  return ReplaceAll(s, "\n", NEWLINE_PLACEHOLDER);
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    if (!base::Utf8Decode(text, i, cp)) {
      // A byte that does not decode is stepped over, so the scan goes on behind it.
      i++;
      continue;
    }
    if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
  }
  return false;
}

}  // namespace xq::framework
