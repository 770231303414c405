/*
 * Walks, checks, builds and cuts UTF-8 text byte by byte, and offers ASCII-only trimming, case
 * folding and hex output. Two readers differ in strictness: Utf8Next steps over malformed bytes so
 * that counting always ends, while Utf8Decode refuses them, and IsValidUtf8 rests on the latter.
 * The functions share no state, and case folding leaves bytes outside A-Z alone, so multi-byte
 * characters pass through unchanged.
 */
#include "base/TextUtil.h"

namespace xq::base {

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

// Moves at least one byte while pos is inside the text, which is what ends the loop in Utf8Length.
// A stray, cut-off or broken sequence counts as one byte; overlong forms and surrogates are not
// checked here.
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

// On failure pos and out keep their values, so a caller that goes on after false must advance pos
// itself.
bool Utf8Decode(std::string_view text, size_t& pos, char32_t& out) {
  if (pos >= text.size()) return false;
  auto c = static_cast<unsigned char>(text[pos]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || pos + len > text.size()) return false;
  char32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; k++) {
    auto cc = static_cast<unsigned char>(text[pos + k]);
    if ((cc & 0xC0) != 0x80) return false;
    v = (v << 6) | (cc & 0x3F);
  }
  // Smallest value allowed per length, which rejects overlong forms: C0 80 has len 2 and decodes
  // to 0, below 0x80.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  out = v;
  pos += len;
  return true;
}

void Utf8Append(std::string& out, char32_t c) {
  // Surrogates and values past 0x10FFFF become the replacement character U+FFFD, so the output
  // stays valid UTF-8.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  char32_t c;
  while (pos < text.size())
    if (!Utf8Decode(text, pos, c)) return false;
  return true;
}

// Backs up from max to the start of a character: for two three-byte characters and max 4, byte 4
// is a continuation, so the result is 3.
size_t Utf8CutPoint(std::string_view text, size_t max) {
  if (max >= text.size()) return text.size();
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
  return n;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The length counts the "://", so it is the offset of the host; 0 means neither scheme.
size_t WebSchemeLength(std::string_view url) {
  if (StartsWithNoCase(url, "https://")) return 8;
  if (StartsWithNoCase(url, "http://")) return 7;
  return 0;
}

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLowerAscii(c);
  return out;
}

std::string HexLower(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * bytes.size(), '0');
  for (size_t i = 0; i < bytes.size(); i++) {
    // Unsigned first: a negative char would give a negative index after the shift.
    auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kDigits[b >> 4];
    out[2 * i + 1] = kDigits[b & 15];
  }
  return out;
}

}  // namespace xq::base
