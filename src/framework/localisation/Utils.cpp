/*
 * Supplies numerals and the season title in the interface language. SeasonTitle decides between
 * numeral and digits, and GetChineseNumber takes 0 to 10 from an array that ChineseNumber keeps
 * across calls and refills when the dictionary's generation changes.
 */
#include "framework/localisation/Utils.h"

#include <array>
#include <cstdint>

#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"

namespace xq::framework {

namespace {

// The numerals are read once per dictionary: when the texts are loaded again
// (a restart into another language), they are read again.
const std::array<std::string, 11>& ChineseNumber() {
  static std::array<std::string, 11> numbers;
  // The start value stands for "not read yet", so the first call fills the array.
  static uint64_t readAt = UINT64_MAX;
  const uint64_t generation = LocalizedDict::Ins().Generation();
  if (readAt != generation) {
    static constexpr std::string_view keys[11] = {
        LString::UI_UTILS,   LString::UI_UTILS_1, LString::UI_UTILS_2, LString::UI_UTILS_3,
        LString::UI_UTILS_4, LString::UI_UTILS_5, LString::UI_UTILS_6, LString::UI_UTILS_7,
        LString::UI_UTILS_8, LString::UI_UTILS_9, LString::UI_UTILS_10};
    for (size_t i = 0; i < numbers.size(); i++) numbers[i] = LocalizedUtil::t(keys[i]);
    // Noted only after all the texts are in, so a lookup that throws leaves the array due for
    // another reading.
    readAt = generation;
  }
  return numbers;
}

}  // namespace

std::string Utils::GetChineseNumber(int n) {
  if (n >= 0 && n <= 10) return ChineseNumber()[static_cast<size_t>(n)];
  // 11 comes out as "11", in a Chinese season title too.
  return std::to_string(n);
}

std::string Utils::SeasonTitle(int cur) {
  const LanguageEnum lang = Localization::Language();
  const bool chinese = lang == LanguageEnum::zh || lang == LanguageEnum::zht;
  return LocalizedUtil::t(LString::SeasonTitle,
                          {chinese ? GetChineseNumber(cur) : std::to_string(cur)});
}

}  // namespace xq::framework
