/*
 * Decides whether wrapped text may break before a byte offset, by decoding the UTF-8 code points
 * on both sides and checking them against two punctuation tables.
 */
#include "runtime/scene/LineBreak.h"

#include "base/TextUtil.h"

namespace xq::runtime {

namespace {

// The code point that starts at pos, or 0xFFFD for a malformed byte.
char32_t At(std::string_view s, size_t pos) {
  char32_t c = 0;
  return base::Utf8Decode(s, pos, c) ? c : 0xFFFD;
}

// The start of the code point that ends just before pos.
size_t PrevStart(std::string_view s, size_t pos) {
  // Steps back over at most three continuation bytes, as a UTF-8 sequence has at most four. If
  // decoding from there does not end exactly at pos, the last byte counts as a character by
  // itself.
  size_t p = pos - 1;
  while (p > 0 && pos - p < 4 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) p--;
  return base::Utf8Next(s, p) == pos ? p : pos - 1;
}

}  // namespace

bool LineBreak::NoLineStart(char32_t c) {
  static constexpr char32_t kClosing[] = {U',',  U'.',  U')',  U']',  U'}',  U'!',  U'?',  U':',
                                          U';',  U'%',  U'，', U'。', U'、', U'）', U'！', U'？',
                                          U'：', U'；', U'」', U'』', U'】', U'〉', U'》', U'〕',
                                          U'］', U'｝', U'”',  U'’',  U'…',  U'～', U'．'};
  for (char32_t k : kClosing)
    if (c == k) return true;
  return false;
}

bool LineBreak::NoLineEnd(char32_t c) {
  static constexpr char32_t kOpening[] = {U'(',  U'[',  U'{',  U'（', U'「', U'『', U'【',
                                          U'〈', U'《', U'〔', U'［', U'｛', U'“',  U'‘'};
  for (char32_t k : kOpening)
    if (c == k) return true;
  return false;
}

bool LineBreak::CanBreakBefore(std::string_view text, size_t pos) {
  if (pos == 0 || pos >= text.size()) return false;
  size_t prevPos = PrevStart(text, pos);
  char32_t prev = At(text, prevPos), next = At(text, pos);
  // Two ASCII letters never separate, so "ab" stays whole; a malformed byte decodes to 0xFFFD and
  // so counts as non-ASCII.
  bool opportunity = prev == U' ' || prev == U'\t' || prev >= 0x80 || next >= 0x80;
  if (!opportunity) return false;
  return !NoLineStart(next) && !NoLineEnd(prev);
}

}  // namespace xq::runtime
