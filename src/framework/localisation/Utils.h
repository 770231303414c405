#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xq::framework {

class Utils {
 public:
  // The localised numeral for 0..10 ("UI_UTILS" .. "UI_UTILS_10"), else the
  // decimal digits.
  static std::string GetChineseNumber(int n);
  // "SeasonTitle" with the Chinese numeral in a Chinese interface, else with digits.
  static std::string SeasonTitle(int cur);

  // The text split at every separator character, each part converted.
  template <class T>
  static std::vector<T> Str2Arr(std::string_view text,
                                const std::function<T(std::string_view)>& converter,
                                char separator = ',') {
    std::vector<T> out;
    size_t start = 0;
    while (true) {
      size_t end = text.find(separator, start);
      out.push_back(
          converter(text.substr(start, end == std::string_view::npos ? end : end - start)));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return out;
  }
};

}  // namespace xq::framework
