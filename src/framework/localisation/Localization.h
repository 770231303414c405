#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace xq::framework {

// The display languages; the numbers are what the stored choice and
// "language.txt" may hold. (The first member's spelling is the one stored
// choices and files use.)
enum class LanguageEnum : int {
  unkonwn = 0,
  zh = 1000,
  zht = 1001,
  en = 2000,
  fr = 3000,
  vi = 4000,
};

const char* LanguageName(LanguageEnum lang);
// A member name (ignoring case when asked) or the number of a member.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase);

// The current display language, fixed for the life of the client, and the
// per-language asset folders ("zh/UI/CommonDialog").
class Localization {
 public:
  using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;

  static LanguageEnum Language();
  // Logs the change, stores it and tells the OnLanguageChanged listeners.
  static void SetLanguage(LanguageEnum lang);
  static void Init(LanguageEnum lang) { SetLanguage(lang); }

  static const std::map<LanguageEnum, std::string>& LanguagePath();
  static std::string CurrentPath();
  static std::string ConvertAssetPath(std::string_view path);

  static int AddLanguageChanged(LanguageChange fn);
  static void RemoveLanguageChanged(int id);

  // The start language the device proposes: the streaming asset
  // "language.txt" when present, else the operating system's language.
  static LanguageEnum SystemLang();
  // The start language from the stored "lang" choice (none when unset): a
  // stored member other than unkonwn is used as it is; otherwise the system
  // language when it is zh, zht, en or vi, else en. A stored text that names
  // no language is logged and treated as unset.
  static LanguageEnum ChooseStartLanguage(const std::optional<std::string>& stored);
  // The same with the choice read from the secure preference "lang".
  static LanguageEnum ReadStartLanguage();

  // The operating system's language name ("ChineseSimplified", "English",
  // ...). Read from the locale environment unless a test replaced it.
  static std::string OperatingSystemLanguage();
  static void SetOperatingSystemLanguageSource(std::function<std::string()> source);
  static LanguageEnum FromSystemLanguage(std::string_view systemLanguage);
};

}  // namespace xq::framework
