/*
 * Turns call-site values into text and fills them into composite format strings. A FormatArg holds
 * its text and, for whole numbers, the integer as well, which ApplyFormat needs for zero padding.
 * FormatText walks the format once, copies the literal bytes, and for each placeholder reads
 * index, alignment and format before it pads and appends the value.
 */
#include "framework/localisation/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/TextUtil.h"

namespace xq::framework {

FormatArg::FormatArg(double v) {
  // A whole double is held as an integer, so 3.0 prints as 3 and D formats apply to it; below 1e15
  // the cast is exact.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    integer_ = static_cast<int64_t>(v);
    text_ = std::to_string(*integer_);
    return;
  }
  // Shortest form that reads back as the same number.
  char buf[40];
  // 17 significant digits are enough to identify a double, so a finite value finds its match by
  // then; 0.1 stops at precision 1.
  for (int precision = 1; precision <= 17; precision++) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  text_ = buf;
}

namespace {

bool ParseInt(std::string_view s, int& out) {
  // At most six characters keep v below 1000000, so the sum cannot overflow an int.
  if (s.empty() || s.size() > 6) return false;
  int sign = 1;
  size_t i = 0;
  if (s[0] == '-') {
    sign = -1;
    i = 1;
    if (s.size() == 1) return false;
  }
  int v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = sign * v;
  return true;
}

// The format strings the texts use: D<n> pads whole numbers with zeros;
// anything else leaves the value as it is.
std::string ApplyFormat(const FormatArg& arg, std::string_view spec) {
  if (!spec.empty() && (spec[0] == 'D' || spec[0] == 'd') && arg.integer()) {
    int width = 0;
    // A bare D or an unreadable width pads nothing. The sign is not counted: D3 turns 7 into 007
    // and -7 into -007.
    if (spec.size() > 1 && !ParseInt(spec.substr(1), width)) width = 0;
    int64_t v = *arg.integer();
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
  }
  return arg.text();
}

size_t CodePoints(const std::string& s) { return base::Utf8Length(s); }

}  // namespace

// On failure out keeps what was written up to the bad placeholder, so the result has to be checked
// before out is used.
bool FormatText(std::string_view f, const FormatArgs& args, std::string& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c == '}') {
      if (i + 1 < f.size() && f[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      error = "unmatched '}' at " + std::to_string(i);
      return false;
    }
    if (c != '{') {
      out += c;
      i++;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    size_t close = f.find('}', i);
    if (close == std::string_view::npos) {
      error = "unclosed '{' at " + std::to_string(i);
      return false;
    }
    std::string_view body = f.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The format is cut off before the comma is looked for, so a comma inside it is not taken for
    // an alignment.
    if (size_t colon = body.find(':'); colon != std::string_view::npos) {
      spec = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    int align = 0;
    if (size_t comma = body.find(','); comma != std::string_view::npos) {
      if (!ParseInt(body.substr(comma + 1), align)) {
        error = "bad alignment in {" + std::string(body) + "}";
        return false;
      }
      body = body.substr(0, comma);
    }
    int index = -1;
    if (!ParseInt(body, index) || index < 0) {
      error = "bad placeholder {" + std::string(body) + "}";
      return false;
    }
    if (index >= static_cast<int>(args.size())) {
      error = "placeholder {" + std::to_string(index) + "} has no argument";
      return false;
    }
    std::string value = ApplyFormat(args[index], spec);
    // The sign only chooses the side, and the width counts code points, not bytes: {0,-5} with a
    // two-character Chinese text adds three spaces behind it.
    size_t width = static_cast<size_t>(align < 0 ? -align : align);
    size_t len = CodePoints(value);
    if (len < width) {
      if (align > 0)
        value.insert(0, width - len, ' ');
      else
        value.append(width - len, ' ');
    }
    out += value;
    i = close + 1;
  }
  return true;
}

}  // namespace xq::framework
