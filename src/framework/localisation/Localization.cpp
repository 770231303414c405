/*
 * Holds the current display language and its listeners, turns asset paths into per-language ones
 * and works out the start language. A stored choice is tried first, then language.txt, then the
 * operating system's locale, with English as the last resort. The state lives in one
 * function-local object without a lock, so callers on several threads must synchronise themselves.
 */
#include "framework/localisation/Localization.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "base/TextUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

using xq::runtime::Log;

namespace xq::framework {

namespace {

// ParseLanguage and LanguagePath both walk this list, so a new language must be added here and in
// LanguageName, or it can be neither parsed nor looked up by path.
constexpr LanguageEnum kAll[] = {LanguageEnum::unkonwn, LanguageEnum::zh, LanguageEnum::zht,
                                 LanguageEnum::en,      LanguageEnum::fr, LanguageEnum::vi};

struct State {
  LanguageEnum language = LanguageEnum::unkonwn;
  std::vector<std::pair<int, Localization::LanguageChange>> listeners;
  int nextListener = 1;
  std::function<std::string()> osSource;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

const char* LanguageName(LanguageEnum lang) {
  switch (lang) {
    case LanguageEnum::unkonwn:
      return "unkonwn";
    case LanguageEnum::zh:
      return "zh";
    case LanguageEnum::zht:
      return "zht";
    case LanguageEnum::en:
      return "en";
    case LanguageEnum::fr:
      return "fr";
    case LanguageEnum::vi:
      return "vi";
  }
  return "unkonwn";
}

// Names are tried before numbers, so both zht and 1001 give zht. Blank text gives nullopt, but
// unkonwn and 0 are valid members; callers that need a real language must check for that.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase) {
  text = base::Trim(text);
  if (text.empty()) return std::nullopt;
  for (LanguageEnum l : kAll) {
    std::string_view name = LanguageName(l);
    if (ignoreCase ? base::EqualsNoCase(text, name) : text == name) return l;
  }
  // Six digits at most keeps the value well inside the range of atoi.
  bool digits = text.size() <= 6;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits) {
    int v = std::atoi(std::string(text).c_str());
    for (LanguageEnum l : kAll)
      if (static_cast<int>(l) == v) return l;
  }
  return std::nullopt;
}

LanguageEnum Localization::Language() { return S().language; }

void Localization::SetLanguage(LanguageEnum lang) {
  Log::Info(std::string("设置语言:") + LanguageName(lang));
  LanguageEnum old = S().language;
  S().language = lang;
  // Iterates over a copy because a listener may add or remove listeners while it runs; one removed
  // during the pass is still called this time. The new language is already stored, so Language()
  // agrees with `lang` inside a listener.
  auto listeners = S().listeners;
  for (auto& [id, fn] : listeners) {
    try {
      fn(old, lang);
    } catch (const std::exception& e) {
      Log::Error(std::string("a language-change listener failed: ") + e.what());
    }
  }
}

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
  static const std::map<LanguageEnum, std::string> paths = [] {
    std::map<LanguageEnum, std::string> m;
    for (LanguageEnum l : kAll) m[l] = std::string(LanguageName(l)) + "/";
    // No language means no folder, so paths pass through unchanged.
    m[LanguageEnum::unkonwn] = "";
    return m;
  }();
  return paths;
}

namespace {
// A folder counts whether it was shipped or downloaded. The error_code overload makes a missing or
// unreadable directory a plain false instead of an exception.
bool HasFolder(const std::string& folder) {
  std::error_code ec;
  const runtime::ResManager& res = runtime::ResManager::Ins();
  return std::filesystem::is_directory(res.paths().assetsDir + "/" + folder, ec) ||
         std::filesystem::is_directory(res.DownloadDir() + "/" + folder, ec);
}
}  // namespace

// The disk is checked again on each call, so a language folder downloaded later is picked up
// without a restart. With no zht folder, zht reads from zh/ if that exists; when the substitute is
// missing too, the language's own path is returned and the load fails under that name.
std::string Localization::CurrentPath() {
  LanguageEnum lang = Language();
  const std::string& own = LanguagePath().at(lang);
  if (own.empty() || HasFolder(own)) return own;
  // A language that can be chosen but ships no folder of its own reads the
  // nearest one: traditional Chinese the simplified folder, any other English.
  LanguageEnum near = lang == LanguageEnum::zht ? LanguageEnum::zh : LanguageEnum::en;
  const std::string& other = LanguagePath().at(near);
  if (!HasFolder(other)) return own;
  // Remembers which languages were reported, as this runs for every converted path.
  static std::set<LanguageEnum> told;
  if (told.insert(lang).second)
    Log::Info(std::string("[Localization] no folder for ") + LanguageName(lang) + ", using " +
              LanguageName(near));
  return other;
}

std::string Localization::ConvertAssetPath(std::string_view path) {
  return CurrentPath() + std::string(path);
}

// Ids start at 1 and are not reused, so a stale id cannot remove someone else's listener.
int Localization::AddLanguageChanged(LanguageChange fn) {
  int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(fn));
  return id;
}

void Localization::RemoveLanguageChanged(int id) {
  auto& l = S().listeners;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->first == id) {
      l.erase(it);
      return;
    }
  }
}

// The variables are tried in POSIX order of precedence, and empty ones count as unset. For
// zh_TW.UTF-8 the encoding is cut off, leaving language zh and region TW, which gives
// ChineseTraditional; a bare zh gives Chinese.
std::string Localization::OperatingSystemLanguage() {
  if (S().osSource) return S().osSource();
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  std::string tag = locale ? locale : "";
  auto cut = tag.find_first_of(".@");
  if (cut != std::string::npos) tag.resize(cut);
  std::string lang = tag.substr(0, tag.find_first_of("_-"));
  std::string region = tag.size() > lang.size() ? tag.substr(lang.size() + 1) : "";
  if (lang == "zh") {
    if (region == "TW" || region == "HK" || region == "MO" || region == "Hant")
      return "ChineseTraditional";
    return region.empty() ? "Chinese" : "ChineseSimplified";
  }
  if (lang == "en") return "English";
  if (lang == "fr") return "French";
  if (lang == "vi") return "Vietnamese";
  // Other languages come back as their raw code, such as de, which FromSystemLanguage maps to
  // unkonwn.
  return lang.empty() || lang == "C" || lang == "POSIX" ? "Unknown" : lang;
}

void Localization::SetOperatingSystemLanguageSource(std::function<std::string()> source) {
  S().osSource = std::move(source);
}

LanguageEnum Localization::FromSystemLanguage(std::string_view s) {
  if (s == "Chinese" || s == "ChineseSimplified") return LanguageEnum::zh;
  if (s == "ChineseTraditional") return LanguageEnum::zht;
  if (s == "English") return LanguageEnum::en;
  if (s == "French") return LanguageEnum::fr;
  if (s == "Vietnamese") return LanguageEnum::vi;
  return LanguageEnum::unkonwn;
}

// The file's names must match in case, unlike the stored choice, which is parsed ignoring case.
LanguageEnum Localization::SystemLang() {
  auto req = runtime::ResManager::Ins().LoadStreamingAsset("language.txt");
  if (req.error.empty()) {
    std::string text(req.text());
    if (auto lang = ParseLanguage(text, false)) {
      Log::Info("使用StreamingAsset中的语言:" + text + " => " + LanguageName(*lang));
      return *lang;
    }
    // A damaged file must not stop the start: use the system language instead.
    Log::Error("language.txt names no language: \"" + text.substr(0, 40) + "\"");
  }
  std::string os = OperatingSystemLanguage();
  LanguageEnum lang = FromSystemLanguage(os);
  Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + os + " => " + LanguageName(lang));
  return lang;
}

LanguageEnum Localization::ChooseStartLanguage(const std::optional<std::string>& stored) {
  if (stored && !stored->empty()) {
    if (auto lang = ParseLanguage(*stored, true)) {
      // A stored unkonwn is a valid text but no choice, so it falls through to the device's
      // language without an error.
      if (*lang != LanguageEnum::unkonwn) return *lang;
    } else {
      Log::Error("the stored language \"" + stored->substr(0, 40) +
                 "\" is not a language; using the device's");
    }
  }
  LanguageEnum sys = SystemLang();
  switch (sys) {
    case LanguageEnum::zh:
    case LanguageEnum::zht:
    case LanguageEnum::en:
    case LanguageEnum::vi:
      return sys;
    // French is not taken from the device: a French system starts in English, while a stored fr is
    // honoured above.
    default:
      return LanguageEnum::en;
  }
}

LanguageEnum Localization::ReadStartLanguage() {
  return ChooseStartLanguage(PlayerPrefsAES::FindString("lang"));
}

}  // namespace xq::framework
