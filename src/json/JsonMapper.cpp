/*
 * Holds the parts of the mapper that need no template: two run-time tables of type-erased
 * converters, the text form of times, the error throwers and helpers for reading. The templates in
 * the header look converters up by type_index while they write or read a value, and call the
 * throwers when a value doesn't fit. Both tables share one mutex, which is held for the table
 * access and not while a converter runs.
 */
#include "json/JsonMapper.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "json/NumberText.h"

namespace xq::json::jmap {
namespace {

// std::hash has no specialization for std::pair, so the importer table brings its own. The factor
// 31 makes the order count, as (A, B) and (B, A) are different conversions.
struct PairHash {
  size_t operator()(const std::pair<std::type_index, std::type_index>& p) const {
    return p.first.hash_code() * 31 + p.second.hash_code();
  }
};

struct Registry {
  std::mutex m;
  std::unordered_map<std::type_index, ErasedExporter> exporters;
  std::unordered_map<std::pair<std::type_index, std::type_index>, ErasedImporter, PairHash>
      importers;
};

Registry& Reg() {
  // Built on the first call, so converters can be registered from static initializers in other
  // source files.
  static Registry r;
  return r;
}

}  // namespace

std::string NameOf(const std::type_info& t) {
  if (t == typeid(std::string)) return "std::string";
  return jdetail::TypeName(t);
}

void SetExporter(std::type_index t, ErasedExporter f) {
  std::lock_guard<std::mutex> lock(Reg().m);
  Reg().exporters[t] = std::move(f);
}

// The result is null or points at the caller's holder, so it is valid only as long as holder
// lives.
const ErasedExporter* FindExporter(std::type_index t, ErasedExporter& holder) {
  std::lock_guard<std::mutex> lock(Reg().m);
  auto it = Reg().exporters.find(t);
  if (it == Reg().exporters.end()) return nullptr;
  holder = it->second;  // a copy, so the call runs outside the lock
  return &holder;
}

void SetImporter(std::type_index json, std::type_index value, ErasedImporter f) {
  std::lock_guard<std::mutex> lock(Reg().m);
  // The key includes the type read from the JSON, so one target can have separate importers for
  // int32_t and std::string.
  Reg().importers[{json, value}] = std::move(f);
}

bool FindImporter(std::type_index json, std::type_index value, ErasedImporter& out) {
  std::lock_guard<std::mutex> lock(Reg().m);
  auto it = Reg().importers.find({json, value});
  if (it == Reg().importers.end()) return false;
  // Copied out so that an importer may itself use the registry; std::mutex is not recursive.
  out = it->second;
  return true;
}

void ClearExporters() {
  std::lock_guard<std::mutex> lock(Reg().m);
  Reg().exporters.clear();
}

void ClearImporters() {
  std::lock_guard<std::mutex> lock(Reg().m);
  Reg().importers.clear();
}

std::string FormatTime(TimePoint t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  // tm_mon counts from 0 and tm_year from 1900. The epoch gives "01/01/1970 00:00:00"; fractions
  // of a second are lost.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<TimePoint> ParseTime(std::string_view s) {
  // MM/dd/yyyy HH:mm:ss
  if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  auto num = [&](size_t at, size_t len, int& out) {
    auto r = std::from_chars(s.data() + at, s.data() + at + len, out);
    // The end check refuses a field that is only partly a number, such as "1x".
    return r.ec == std::errc() && r.ptr == s.data() + at + len;
  };
  int mon, day, year, h, m, sec;
  if (!num(0, 2, mon) || !num(3, 2, day) || !num(6, 4, year) || !num(11, 2, h) || !num(14, 2, m) ||
      !num(17, 2, sec))
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(mon)),
                           std::chrono::day(static_cast<unsigned>(day))};
  // ok() knows month lengths and leap years: 02/29/2024 passes, 02/29/2023 gives nullopt.
  if (!ymd.ok() || h > 23 || m > 59 || sec > 59) return std::nullopt;
  return sys_days(ymd) + hours(h) + minutes(m) + seconds(sec);
}

void ThrowDepth(const std::string& type) {
  throw JsonException("Max allowed object depth reached while trying to export from type " + type);
}

void ThrowNull(const std::string& type) {
  throw JsonException("Can't assign null to an Instance of type " + type);
}

void ThrowAssign(const std::string& valueText, const std::string& valueType,
                 const std::string& type) {
  throw JsonException("Can't assign value '" + valueText + "' (type " + valueType + ") to type " +
                      type);
}

void ThrowNotArray(const std::string& type) {
  throw JsonException("Type " + type + " can't act as an array");
}

void ThrowNoMember(const std::string& type, const std::string& member) {
  throw JsonException("The type " + type + " doesn't have the property '" + member + "'");
}

void ThrowOverflow(const std::string& valueText, const std::string& type) {
  throw JsonException("Value " + valueText + " was either too large or too small for " + type);
}

void ThrowNoExporter(const std::string& type) {
  throw JsonException("Type " + type + " has no member table and no exporter");
}

void ThrowUnexpected() { throw JsonException("Input doesn't evaluate to proper JSON text"); }

// Expects the reader on the value's first token and leaves it on the last one; a scalar is already
// complete. For [1,{"a":2}] depth goes 1, 2, 1, 0.
void SkipValue(JsonReader& r) {
  JsonToken t = r.Token();
  if (t != JsonToken::ObjectStart && t != JsonToken::ArrayStart) return;
  int depth = 1;
  while (depth > 0 && r.Read()) {
    t = r.Token();
    if (t == JsonToken::ObjectStart || t == JsonToken::ArrayStart)
      ++depth;
    else if (t == JsonToken::ObjectEnd || t == JsonToken::ArrayEnd)
      --depth;
  }
}

int64_t KeyNumber(std::string_view name, const std::string& keyType) {
  auto v = jnum::ParseIntegerText(name);
  if (!v) ThrowAssign(std::string(name), "std::string", keyType);
  return *v;
}

}  // namespace xq::json::jmap
