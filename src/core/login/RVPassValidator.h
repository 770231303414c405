#pragma once

#include <string_view>

namespace xq::core {

// The account screen's input checks, written by hand: the card panel's rules
// need CJK ranges and calendar dates that std::regex cannot express.
//
// - user name: 6 to 16 of A-Z a-z 0-9 _
// - password: 6 to 16 of A-Z a-z 0-9 and + = - _ . , < > ?
// - card name: 2 to 20 characters, each a CJK ideograph (U+4E00..U+9FA5,
//   U+F900..U+FA2D) or the middle dot U+00B7, never first or last nor twice
//   in a row (the dot joins the parts of a transcribed name)
// - card number: the 18-character resident identity number (area code not
//   starting with 0, birth date 1800..2999 that exists on the calendar, three
//   digits, a check character that matches the ISO 7064 MOD 11-2 sum, X in
//   either case) or the older 15-digit form (two-digit year of the 1900s).
struct RVPassValidator {
  static bool IsUserName(std::string_view text);
  static bool IsPassword(std::string_view text);
  static bool IsCardName(std::string_view utf8);
  static bool IsCardID(std::string_view text);
};

}  // namespace xq::core
