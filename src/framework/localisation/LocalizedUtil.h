#pragma once

#include <string>
#include <string_view>

#include "framework/localisation/LocalizedDict.h"

namespace xq::framework {

// The lookup every caller uses: LocalizedUtil::t(LString::COMMON_DIALOG) or
// t(key, {count}).
class LocalizedUtil {
 public:
  static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

  static std::string t(std::string_view key) { return LocalizedDict::Ins().Localized(key); }
  static std::string t(std::string_view key, const FormatArgs& args) {
    return LocalizedDict::Ins().Localized(key, args);
  }
  static std::string T(std::string_view key) { return t(key); }
  static std::string ToLocalized(std::string_view key) { return t(key); }
  static std::string ToLocalized(std::string_view key, const FormatArgs& args) {
    return t(key, args);
  }

  static std::string RecoverNewLine(std::string_view text);
  static std::string ReplaceNewLine(std::string_view text);
  // Whether the text holds a CJK unified ideograph (U+4E00..U+9FA5).
  static bool ContainChinese(std::string_view text);
};

}  // namespace xq::framework
