/*
 * Fills and queries the dictionary of shown texts. Load finds a table in the language folder or
 * the English one, and LoadText parses and merges it; Localized then looks up, formats and
 * restores line breaks. Every merge or unload raises the generation, which tells holders of cached
 * texts to read again.
 */
#include "framework/localisation/LocalizedDict.h"

#include "framework/localisation/LResources.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"

using xq::runtime::Log;

namespace xq::framework {

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict ins;
  return ins;
}

bool LocalizedDict::LoadText(std::string_view name, std::string_view json) {
  std::vector<std::pair<std::string, std::string>> members;
  std::string error;
  if (!ParseTable(json, members, error)) {
    Log::Error("the text table " + std::string(name) + " is damaged: " + error);
    return false;
  }
  // Parsing finished before this point, so a damaged table leaves the dictionary untouched. Later
  // entries win, both within a table and across tables, which makes the load order matter.
  for (auto& [key, text] : members) {
    auto [it, added] = Dict.try_emplace(key, text);
    if (!added) {
      Log::Error("发现重复的key" + key + ",将替换该key对应的值");
      it->second = std::move(text);
    }
  }
  generation_++;
  return true;
}

// `found` separates a missing asset, which the caller reports, from a damaged one, which LoadText
// has already logged.
bool LocalizedDict::loadFrom(std::string_view assetPath, std::string_view name, bool& found) {
  auto asset = runtime::ResManager::Ins().Load(assetPath, runtime::AssetType::Text);
  found = asset != nullptr;
  if (!asset) return false;
  return LoadText(name, asset->text());
}

bool LocalizedDict::Load(std::string_view dictionaryPath) {
  bool found = false;
  if (loadFrom(Localization::ConvertAssetPath(dictionaryPath), dictionaryPath, found)) return true;
  if (!found) Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
  // The English table was the one just tried, so a second attempt would fail alike.
  if (Localization::Language() == LanguageEnum::en) return false;
  const std::string fallback =
      Localization::LanguagePath().at(LanguageEnum::en) + std::string(dictionaryPath);
  bool fallbackFound = false;
  bool merged = loadFrom(fallback, fallback, fallbackFound);
  if (merged) Log::Info("texts of " + std::string(dictionaryPath) + " are shown in English");
  return merged;
}

std::string LocalizedDict::Localized(std::string_view key, const FormatArgs& args) const {
  auto it = Dict.find(std::string(key));
  std::string result;
  if (it != Dict.end()) {
    result = it->second;
    if (!args.empty()) {
      std::string formatted, error;
      if (FormatText(it->second, args, formatted, error)) {
        result = std::move(formatted);
      } else {
        // A damaged text shows unformatted rather than failing its caller.
        Log::Error("the text of " + std::string(key) + " cannot be formatted: " + error);
      }
    }
  }
  // This also catches a text that became empty through formatting.
  if (result.empty()) {
    Log::Error("没有找到相应的本地化字符串:" + std::string(key));
    return std::string(key);
  }
  return LocalizedUtil::RecoverNewLine(result);
}

// An empty text counts as absent, matching Localized.
bool LocalizedDict::Contains(std::string_view key) const {
  auto it = Dict.find(std::string(key));
  return it != Dict.end() && !it->second.empty();
}

void LocalizedDict::UnLoad() {
  Dict.clear();
  generation_++;
}

}  // namespace xq::framework
