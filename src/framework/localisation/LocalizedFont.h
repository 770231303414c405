#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/localisation/Localization.h"

namespace xq::framework {

// The font-request rule of re-bound labels for English and Vietnamese: the
// decorative Chinese fonts, which have no Latin letters worth showing, give
// way to the platform's own font; every other font is loaded from the
// language folder. Chinese interfaces keep their fonts (no rule).
class LocalizedFont {
 public:
  static constexpr const char* BUILTIN_FONT = "Arial.ttf";
  // Font path asked for -> font to use (a font file, BUILTIN_FONT, or empty
  // when the language folder has no such font).
  using FontRequest = std::function<std::string(std::string_view path)>;

  static FontRequest ForLanguage(LanguageEnum lang);
};

}  // namespace xq::framework
