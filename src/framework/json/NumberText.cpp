/*
 * Converts between numbers and text independently of the locale. Writing goes through
 * WriteGeneralImpl, which takes rounded digits from to_chars and lays them out again in positional
 * or exponent form. Reading trims the text, takes the sign off by hand and demands that from_chars
 * consume all that is left, so trailing characters give nullopt instead of a partial value. The
 * truncating conversions at the end saturate at the integer limits, since a plain cast of an
 * out-of-range double is undefined.
 */
#include "framework/json/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace xq::framework::jnum {
namespace {

// Rewrites to_chars' scientific text ("d.ddde+XX") in general format.
char* Put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

// The value is rounded to `precision` significant digits, trailing zeros are dropped, and the
// exponent picks the form. With precision 15, 1234.5 gives the digits 12345 and exponent 3,
// written 1234.5; 1e15 has exponent 15, too large for the positional form, and becomes 1E+15. No
// terminator is written; the returned pointer marks the end.
template <class F>
char* WriteGeneralImpl(char* out, F v, int precision) {
  if (std::isnan(v)) return Put(out, "NaN");
  if (std::isinf(v)) return Put(out, v < 0 ? "-Infinity" : "Infinity");
  char buf[64];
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
  // from_chars accepts a minus but no plus, so the plus of e+03 is stepped over first.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
  while (nd > 1 && digits[nd - 1] == '0') --nd;
  if (negative) *out++ = '-';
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
      // An exponent of -5 puts four zeros after the point: 1.2e-5 becomes 0.000012.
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
    if (a < 10) *out++ = '0';
    out = std::to_chars(out, out + 8, a).ptr;
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Only `a` is lowered, and only its ASCII letters; `b` must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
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
  // A second sign is refused here because from_chars would accept a minus itself and read +-5 as a
  // number.
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  std::string clean;
  size_t intEnd = s.find_first_of(".eE");
  if (intEnd == std::string_view::npos) intEnd = s.size();
  // Commas are dropped from the integer part alone: 1,234.5 reads as 1234.5, while 1.2,3 keeps its
  // comma and fails below. Group sizes are not checked, so 1,2 is 12.
  if (s.substr(0, intEnd).find(',') != std::string_view::npos) {
    if (s.front() == ',') return std::nullopt;
    for (size_t i = 0; i < s.size(); ++i)
      if (i >= intEnd || s[i] != ',') clean += s[i];
    s = clean;
  }
  F v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace

char* WriteGeneral(char* p, float v) { return WriteGeneralImpl(p, v, 7); }
char* WriteGeneral(char* p, double v) { return WriteGeneralImpl(p, v, 15); }

void AppendGeneral(std::string& out, float v) {
  char buf[kMaxNumberText];
  out.append(buf, WriteGeneral(buf, v));
}
void AppendGeneral(std::string& out, double v) {
  char buf[kMaxNumberText];
  out.append(buf, WriteGeneral(buf, v));
}

void AppendInt(std::string& out, int64_t v) {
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
    // The magnitude may be 2^63 here, one above the positive limit; subtracting it from 0 in
    // unsigned arithmetic wraps to the bit pattern of the smallest int64_t.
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
  if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t TruncToLong(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exact as a double, whereas the largest int64_t is not, so the bound is tested with >=.
  // Exactly -2^63 still fits and goes through the cast.
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace xq::framework::jnum
