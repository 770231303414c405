/*
 * Stores each typed value as enciphered text and turns it back on reading. The setters format
 * their value and share Store; the getters share FindString, which looks up the hashed key and
 * deciphers, and the numeric ones then go through Parse. Setters and getters must agree on the key
 * hash and the text form, or values already stored read as defaults.
 */
#include "framework/storage/PlayerPrefsAES.h"

#include <charconv>
#include <mutex>
#include <set>

#include "base/TextUtil.h"
#include "framework/storage/CryptoUtil.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::framework {
namespace {

using base::EqualsNoCase;
using base::Trim;
using runtime::Log;
using runtime::PlayerPrefs;

// Keys whose unreadable value was already reported in this run.
void ReportUnreadable(std::string_view key, const char* what) {
  // The lock guards the set of reported keys, which calls from different threads share. One set
  // serves both kinds of problem, so a key reported as undecipherable is not reported again as a
  // bad number.
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(mutex);
  if (reported.emplace(key).second) {
    Log::Warning("[Prefs] secure preference \"" + std::string(key) + "\" " + what +
                 "; using the default");
  }
}

bool Store(std::string_view key, std::string_view text) {
  auto cipher = AESUtil::DefaultEncrypt(text);
  // The store is not touched when enciphering fails, so the old value stays.
  if (!cipher || !PlayerPrefs::SetString(MD5Util::GetMD5(key), *cipher)) {
    Log::Error("[Prefs] Could not store preference value for \"" + std::string(key) + "\"");
    return false;
  }
  return true;
}

// Absent text gives nothing without a report, because FindString has already logged a value it
// could not decipher.
template <typename T>
std::optional<T> Parse(std::string_view key, const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view s = Trim(*text);
  // from_chars takes a minus but no leading plus, so "+5" is cut to "5". "+-5" keeps its plus and
  // is therefore refused.
  if (s.starts_with('+') && s.size() > 1 && s[1] != '-') s.remove_prefix(1);
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "1.5" read as an int stops at the point and is refused. A
  // number too large for the type, such as 3000000000 for int32_t, fails through ec.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
    ReportUnreadable(key, "is not a number");
    return std::nullopt;
  }
  return v;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value, so the
// float 0.1f is stored as "0.1". The form does not depend on the locale, and from_chars in Parse
// reads it back exactly.
template <typename T>
std::string FloatText(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

bool PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
  return Store(key, value);
}
bool PlayerPrefsAES::SetInt(std::string_view key, int32_t value) {
  return Store(key, std::to_string(value));
}
bool PlayerPrefsAES::SetLong(std::string_view key, int64_t value) {
  return Store(key, std::to_string(value));
}
bool PlayerPrefsAES::SetBool(std::string_view key, bool value) {
  return Store(key, value ? "True" : "False");
}
bool PlayerPrefsAES::SetFloat(std::string_view key, float value) {
  return Store(key, FloatText(value));
}
bool PlayerPrefsAES::SetDouble(std::string_view key, double value) {
  return Store(key, FloatText(value));
}

std::optional<std::string> PlayerPrefsAES::FindString(std::string_view key) {
  auto stored = PlayerPrefs::Store()->FindString(MD5Util::GetMD5(key));
  // An empty stored text counts as absent and is not reported as unreadable.
  if (!stored || stored->empty()) return std::nullopt;
  auto text = AESUtil::DefaultDecrypt(*stored);
  if (!text) ReportUnreadable(key, "cannot be deciphered");
  return text;
}

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view def) {
  auto v = FindString(key);
  return v ? *v : std::string(def);
}

int32_t PlayerPrefsAES::GetInt(std::string_view key, int32_t def) {
  return Parse<int32_t>(key, FindString(key)).value_or(def);
}

int64_t PlayerPrefsAES::GetLong(std::string_view key, int64_t def) {
  return Parse<int64_t>(key, FindString(key)).value_or(def);
}

float PlayerPrefsAES::GetFloat(std::string_view key, float def) {
  return Parse<float>(key, FindString(key)).value_or(def);
}

double PlayerPrefsAES::GetDouble(std::string_view key, double def) {
  return Parse<double>(key, FindString(key)).value_or(def);
}

bool PlayerPrefsAES::GetBool(std::string_view key, bool def) {
  auto text = FindString(key);
  if (!text) return def;
  std::string_view s = Trim(*text);
  if (EqualsNoCase(s, "true")) return true;
  if (EqualsNoCase(s, "false")) return false;
  // Other text, such as "1", is reported and not taken as true.
  ReportUnreadable(key, "is not a bool");
  return def;
}

}  // namespace xq::framework
