/*
 * Judges typed account and identity text by its form alone. User names and passwords go through
 * AllOf as ASCII, card names are decoded as UTF-8 and counted in characters, and card numbers must
 * hold a real calendar date and, at 18 characters, a matching check character.
 */
#include "core/login/RVPassValidator.h"

#include <cstdint>
#include <string>

#include "base/TextUtil.h"

namespace xq::core {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Both bounds are inclusive and count bytes, which equal characters for the ASCII sets used here.
template <class Allowed>
bool AllOf(std::string_view text, size_t min, size_t max, Allowed allowed) {
  if (text.size() < min || text.size() > max) return false;
  for (char c : text)
    if (!allowed(c)) return false;
  return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table is indexed with month - 1.
  if (month < 1 || month > 12 || day < 1) return false;
  int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= days;
}

// Takes digits the caller has already checked, at most four here, so the result cannot overflow.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

bool RVPassValidator::IsUserName(std::string_view text) {
  return AllOf(text, 6, 16, [](char c) { return IsAlnum(c) || c == '_'; });
}

bool RVPassValidator::IsPassword(std::string_view text) {
  static constexpr std::string_view kSigns = "+=-_.,<>?";
  return AllOf(text, 6, 16,
               [](char c) { return IsAlnum(c) || kSigns.find(c) != std::string_view::npos; });
}

bool RVPassValidator::IsCardName(std::string_view utf8) {
  constexpr char32_t kDot = 0x00B7;
  size_t i = 0, count = 0;
  char32_t previous = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!base::Utf8Decode(utf8, i, cp)) return false;
    bool ideograph = (cp >= 0x4E00 && cp <= 0x9FA5) || (cp >= 0xF900 && cp <= 0xFA2D);
    if (!ideograph && cp != kDot) return false;
    // A dot may be neither first nor doubled; a trailing one shows only after the loop.
    if (cp == kDot && (count == 0 || previous == kDot)) return false;
    previous = cp;
    if (++count > 20) return false;
  }
  return count >= 2 && previous != kDot;
}

bool RVPassValidator::IsCardID(std::string_view t) {
  auto digits = [&](size_t from, size_t n) {
    for (size_t k = from; k < from + n; k++)
      if (!IsDigit(t[k])) return false;
    return true;
  };
  if (t.size() == 15) {
    if (!digits(0, 15) || t[0] == '0') return false;
    // The two-digit year is taken as 19xx: 850715 reads as 15 July 1985.
    return IsDate(1900 + Number(t.substr(6, 2)), Number(t.substr(8, 2)), Number(t.substr(10, 2)));
  }
  // The size test comes first because digits indexes without a bounds check.
  if (t.size() != 18 || !digits(0, 17) || t[0] == '0') return false;
  int year = Number(t.substr(6, 4));
  if (year < 1800 || year > 2999) return false;
  if (!IsDate(year, Number(t.substr(10, 2)), Number(t.substr(12, 2)))) return false;
  static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char kCheck[] = "10X98765432";
  int sum = 0;
  // A sum of 167 leaves 2 modulo 11, and kCheck[2] asks for X; a typed x is taken as X.
  for (int k = 0; k < 17; k++) sum += (t[k] - '0') * kWeights[k];
  char last = t[17] == 'x' ? 'X' : t[17];
  return last == kCheck[sum % 11];
}

}  // namespace xq::core
