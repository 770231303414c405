#include "framework/localisation/LocalizedUtil.h"

namespace xq::framework {

namespace {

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
  std::string s = ReplaceAll(text, "\r\n", NEWLINE_PLACEHOLDER);
  s = ReplaceAll(s, "\r", NEWLINE_PLACEHOLDER);
  return ReplaceAll(s, "\n", NEWLINE_PLACEHOLDER);
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
  // U+4E00..U+9FA5 in UTF-8: E4 B8 80 .. E9 BE A5.
  for (size_t i = 0; i + 2 < text.size(); i++) {
    auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0xE4 || b0 > 0xE9) continue;
    auto b1 = static_cast<unsigned char>(text[i + 1]);
    auto b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
  }
  return false;
}

}  // namespace xq::framework
