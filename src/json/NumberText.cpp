/*
 * Converts numbers to text and back independently of the locale. Floating output first tries
 * RoundToDigits, which finds the decimal digits with 128-bit integers, and falls back to the text
 * of to_chars when that declines. Both routes end in Layout with digits and an exponent, so the
 * form is the same whichever was taken. Parsing trims the text, takes the sign by hand and leaves
 * the rest to from_chars, giving an empty optional unless the whole text is used up.
 */
#include "json/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/TextUtil.h"

namespace xq::json::jnum {
namespace {

using base::EqualsNoCase;
using base::Trim;

char* Put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

// Lays out `nd` significant digits (trailing zeros already dropped) whose
// first digit stands for 10^exp: fixed-point when exp is in [-5, precision),
// else d.dddE+XX.
char* Layout(char* out, bool negative, const char* digits, int nd, int exp, int precision) {
  if (negative) *out++ = '-';
  // With digits "15", an exp of 2 gives 150, 0 gives 1.5 and -3 gives 0.0015; an exp of 20 gives
  // 1.5E+20.
  if (exp >= -5 && exp < precision) {
    if (exp >= 0) {
      for (int i = 0; i <= exp; ++i) *out++ = i < nd ? digits[i] : '0';
      if (nd > exp + 1) {
        *out++ = '.';
        for (int i = exp + 1; i < nd; ++i) *out++ = digits[i];
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -exp - 1; ++i) *out++ = '0';
      for (int i = 0; i < nd; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = digits[0];
    if (nd > 1) {
      *out++ = '.';
      for (int i = 1; i < nd; ++i) *out++ = digits[i];
    }
    *out++ = 'E';
    *out++ = exp < 0 ? '-' : '+';
    int a = exp < 0 ? -exp : exp;
    // The exponent has at least two digits, as in 1E+07.
    if (a < 10) *out++ = '0';
    out = std::to_chars(out, out + 8, a).ptr;
  }
  return out;
}

// Digits and exponent taken from to_chars' scientific text ("d.ddde+XX").
template <class F>
char* WriteByText(char* out, F v, int precision) {
  char buf[64];
  // The last argument counts digits after the point, so one less than the precision gives the
  // right total.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
  const char* p = buf;
  const char* end = res.ptr;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  char digits[40];
  int nd = 0;
  const char* e = p;
  while (e < end && *e != 'e') {
    if (*e != '.') digits[nd++] = *e;
    ++e;
  }
  int exp = 0;
  // from_chars does not accept a plus sign, so it is stepped over; a minus is left for it to read.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  return Layout(out, negative, digits, nd, exp, precision);
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 U128;

constexpr U128 Pow10(int n) {
  U128 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}
constexpr auto kPow10 = [] {
  // 10^38 is the largest power of ten that fits in 128 bits, hence 39 entries.
  struct Table {
    U128 v[39];
  } t{};
  for (int i = 0; i < 39; ++i) t.v[i] = Pow10(i);
  return t;
}();

// An upper bound on the bit length of 10^n.
constexpr int Pow10Bits(int n) { return n * 10 / 3 + 1; }

// round(m * 2^e * 10^q), ties to even, computed exactly; false when the
// operands do not fit 128 bits.
bool ScaleExact(uint64_t m, int e, int q, uint64_t& out) {
  // m must not be zero, for which the builtin is undefined; RoundToDigits ensures it by setting
  // the leading bit.
  const int mbits = 64 - __builtin_clzll(m);
  U128 num;
  U128 den;
  if (q >= 0) {
    if (q > 38 || mbits + Pow10Bits(q) > 127) return false;
    num = m * kPow10.v[q];
    if (e >= 0) {
      out = static_cast<uint64_t>(num << e);
      return true;
    }
    if (-e >= 127) return false;
    const int s = -e;
    const U128 d = num >> s;
    const U128 rem = num - (d << s);
    const U128 half = U128{1} << (s - 1);
    out = static_cast<uint64_t>(d);
    // The remainder decides the rounding: 2.5 stays at 2 and 3.5 becomes 4, because an exact half
    // goes to the even neighbour.
    if (rem > half || (rem == half && (out & 1))) ++out;
    return true;
  }
  if (-q > 38) return false;
  den = kPow10.v[-q];
  if (e >= 0) {
    if (mbits + e > 127) return false;
    num = U128{m} << e;
  } else {
    if (Pow10Bits(-q) - e > 127) return false;
    num = m;
    den <<= -e;
  }
  const U128 d = num / den;
  const U128 rem = num - d * den;
  out = static_cast<uint64_t>(d);
  // The limits above keep den below 2^127, so doubling the remainder cannot overflow.
  if (rem * 2 > den || (rem * 2 == den && (out & 1))) ++out;
  return true;
}

// Digits of |v| rounded to `precision` significant digits with ties to even,
// the same as to_chars gives, from integer arithmetic on the binary value.
// False for zero, subnormals and values whose scaling does not fit 128 bits.
template <class F>
bool RoundToDigits(F v, int precision, uint64_t& digits, int& exp10) {
  using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  constexpr int kMant = std::numeric_limits<F>::digits - 1;
  constexpr int kExpMask = sizeof(F) == 4 ? 0xFF : 0x7FF;
  constexpr int kBias = kExpMask / 2;
  const Bits bits = std::bit_cast<Bits>(v);
  const int be = static_cast<int>((bits >> kMant) & kExpMask);
  // An exponent field of zero means zero or a subnormal, which lack the implicit leading bit added
  // below; all ones means infinity or NaN.
  if (be == 0 || be == kExpMask) return false;
  const uint64_t m =
      (static_cast<uint64_t>(bits) & ((uint64_t{1} << kMant) - 1)) | (uint64_t{1} << kMant);
  const int e = be - kBias - kMant;
  // floor(log10(2^floor(log2|v|))): the decimal exponent or one below it.
  int exp = ((be - kBias) * 78913) >> 18;
  const uint64_t lo = static_cast<uint64_t>(kPow10.v[precision - 1]);
  const uint64_t hi = lo * 10;
  // The estimate looks only at the power of two, so it can be one too low. For 15.0f it is 0,
  // which scales to 15000000, above hi; the second try with 1 gives 1500000 and is accepted.
  for (int tries = 0; tries < 2; ++tries, ++exp) {
    uint64_t d;
    if (!ScaleExact(m, e, precision - 1 - exp, d)) return false;
    if (d < lo) return false;
    // An exact 10.0f arrives here as well: its estimate is 0 and it scales to 10000000, so it
    // becomes 1000000 with exponent 1.
    if (d == hi) {  // rounded up into the next decade
      digits = lo;
      exp10 = exp + 1;
      return true;
    }
    if (d < hi) {
      digits = d;
      exp10 = exp;
      return true;
    }
  }
  return false;
}
#endif

template <class F>
char* WriteGeneralImpl(char* out, F v, int precision) {
  if (std::isnan(v)) return Put(out, "NaN");
  if (std::isinf(v)) return Put(out, v < 0 ? "-Infinity" : "Infinity");
#ifdef __SIZEOF_INT128__
  uint64_t d;
  int exp;
  if (RoundToDigits(v, precision, d, exp)) {
    int nd = precision;
    // Layout expects trailing zeros to be gone: 1500000 shrinks to 15, which prints as 1.5 when
    // exp is 0.
    while (nd > 1 && d % 10 == 0) {
      d /= 10;
      --nd;
    }
    char digits[20];
    for (int i = nd - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + d % 10);
      d /= 10;
    }
    return Layout(out, std::signbit(v), digits, nd, exp, precision);
  }
#endif
  // Zero takes this route: its digits shrink to a single 0 and the sign is kept, so -0.0 gives
  // "-0".
  return WriteByText(out, v, precision);
}

// Sign handling and group separators around from_chars for floating text.
template <class F>
std::optional<F> ParseFloating(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars would take a minus itself, so a second sign is refused here; otherwise "--5" would
  // read as 5.
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  // Declared outside the branch because s may view it until parsing is done.
  std::string clean;
  size_t intEnd = s.find_first_of(".eE");
  if (intEnd == std::string_view::npos) intEnd = s.size();
  // Group sizes are not checked: "1,2,34" reads as 1234. A comma after the point stays in the text
  // and makes the parse fail below.
  if (s.substr(0, intEnd).find(',') != std::string_view::npos) {
    if (s.front() == ',') return std::nullopt;
    for (size_t i = 0; i < s.size(); ++i)
      if (i >= intEnd || s[i] != ',') clean += s[i];
    s = clean;
  }
  F v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Fails on leftover text and on values out of range. from_chars also reads "Infinity" and "NaN",
  // so those texts from WriteGeneral parse back.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace

char* WriteGeneral(char* p, float v) { return WriteGeneralImpl(p, v, 7); }
char* WriteGeneral(char* p, double v) {
  char* end = WriteGeneralImpl(p, v, 15);
  // Near the largest double, 15 digits can round past it: such a text reads
  // back out of range, so those values are written with 17 digits instead.
  if (std::isfinite(v) && std::fabs(v) >= 1e308) {
    // The largest double becomes 1.79769313486232E+308, which is out of range when read; the
    // longer text then overwrites it from p.
    double back = 0;
    auto r = std::from_chars(p, end, back, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(back)) end = WriteGeneralImpl(p, v, 17);
  }
  return end;
}

void AppendGeneral(std::string& out, float v) {
  // The longest text, with sign, 17 digits, point and E+308, takes 24 chars.
  char buf[kMaxNumberText];
  out.append(buf, WriteGeneral(buf, v));
}
void AppendGeneral(std::string& out, double v) {
  char buf[kMaxNumberText];
  out.append(buf, WriteGeneral(buf, v));
}

void AppendInt(std::string& out, int64_t v) {
  // The longest value, the lowest int64_t, takes 20 chars, so the conversion cannot run out of
  // room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendUnsigned(std::string& out, uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::optional<bool> ParseBoolText(std::string_view s) {
  s = Trim(s);
  if (EqualsNoCase(s, "true")) return true;
  if (EqualsNoCase(s, "false")) return false;
  return std::nullopt;
}

std::optional<int64_t> ParseIntegerText(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  uint64_t mag = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), mag);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  if (negative) {
    // The negative side reaches one further, to 2^63. Negating as unsigned avoids overflow for
    // exactly that magnitude.
    if (mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return std::nullopt;
    return static_cast<int64_t>(0 - mag);
  }
  if (mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
  return static_cast<int64_t>(mag);
}

std::optional<double> ParseDoubleText(std::string_view s) { return ParseFloating<double>(s); }
std::optional<float> ParseFloatText(std::string_view s) { return ParseFloating<float>(s); }

int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  // Values between -2147483649 and -2147483648 still truncate to the minimum, so the cast is valid
  // for them. Outside the limits it would be undefined.
  if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t TruncToLong(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  // Doubles of this size have no fraction, and -2^63 itself converts exactly, so a strict
  // comparison is enough.
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace xq::json::jnum
