#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xq::base {

// The text helpers every layer shares, the JSON leaf included: UTF-8 walking, decoding and
// encoding, trimming, ASCII case folding and comparison, and hexadecimal text.

// The byte index after the code point that starts at pos. A malformed or
// cut-off sequence counts as one byte, so that bad input still measures and
// wraps instead of stopping.
size_t Utf8Next(std::string_view text, size_t pos);
// Number of code points, counted as Utf8Next walks them.
size_t Utf8Length(std::string_view text);
// Decodes the code point at pos and moves pos past it. Returns false (pos
// unchanged) on a malformed or cut-off sequence, an overlong form, a
// surrogate or a value above U+10FFFF.
bool Utf8Decode(std::string_view text, size_t& pos, char32_t& out);
// Appends c as UTF-8; a value that is no code point is written as U+FFFD.
void Utf8Append(std::string& out, char32_t c);
// Whether the whole text decodes by Utf8Decode's rules.
bool IsValidUtf8(std::string_view text);
// The largest length up to max at which the text can be cut without splitting
// a code point (a cut never lands on a continuation byte).
size_t Utf8CutPoint(std::string_view text, size_t max);

// Without leading and trailing ASCII white space.
std::string_view Trim(std::string_view s);
// ASCII letters compared without case; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The length of an "http://" or "https://" prefix in any case (7 or 8), or 0
// when the text starts with neither: the one test of a web address's scheme.
size_t WebSchemeLength(std::string_view url);
// ASCII letters lower-cased; other bytes unchanged.
char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view s);

// Two lower-case hexadecimal digits for each byte.
std::string HexLower(std::string_view bytes);

}  // namespace xq::base
