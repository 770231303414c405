/*
 * Supplies the rule that picks a label's font by language.
 */
#include "framework/localisation/LocalizedFont.h"

#include "framework/localisation/LResources.h"

namespace xq::framework {

LocalizedFont::FontRequest LocalizedFont::ForLanguage(LanguageEnum lang) {
  // The empty function means no rule, so callers must test it before calling.
  if (lang != LanguageEnum::en && lang != LanguageEnum::vi) return nullptr;
  return [](std::string_view path) -> std::string {
    // A match anywhere in the path is enough, folders included.
    for (std::string_view decorative : {"lishu", "zhunYuan", "zuyuan"})
      if (path.find(decorative) != std::string_view::npos) return BUILTIN_FONT;
    auto font = LResources::Load(path, runtime::AssetType::Font);
    return font ? font->path() : std::string();
  };
}

}  // namespace xq::framework
