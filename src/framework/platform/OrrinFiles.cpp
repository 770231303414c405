/*
 * Reads and writes small state files and turns failures into log lines and plain return values, so
 * callers need no exception handling for them. ReadArray builds on ReadJson, and the log lines
 * name files through Shown.
 */
#include "framework/platform/OrrinFiles.h"

#include <charconv>
#include <string>
#include <system_error>

#include "runtime/core/Log.h"
#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/DataDir.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JToken;
using json::JTokenPtr;

namespace fs = std::filesystem;
using runtime::Log;

namespace {

// A file's name below the data folder, for log lines (never a full path).
std::string Shown(const fs::path& p) {
  std::error_code ec;
  fs::path rel = fs::relative(p, runtime::DataDir(), ec);
  return ec ? p.filename().string() : rel.generic_string();
}

}  // namespace

JTokenPtr OrrinFiles::ReadJson(const fs::path& p) {
  std::string error;
  auto text = runtime::ReadWholeFile(p, &error);
  if (!text) {
    // A failure without an error text passes silently, so an absent file need not cause a warning.
    if (!error.empty()) Log::Warning("[OrrinCenter] cannot read " + Shown(p) + ": " + error);
    return {};
  }
  JTokenPtr t = JToken::OptParse(*text, JTokenPtr());
  if (!t) Log::Warning("[OrrinCenter] damaged file " + Shown(p) + " counts as empty");
  return t;
}

JArrayPtr OrrinFiles::ReadArray(const fs::path& p) {
  JTokenPtr t = ReadJson(p);
  JArrayPtr a = t ? t->GetArray() : JArrayPtr();
  // Content that is not an array also gives a new empty one, so callers never get null.
  return a ? a : JArray::New();
}

bool OrrinFiles::WriteText(const fs::path& p, std::string_view text) {
  std::error_code ec;
  // The error code is not checked because a missing folder makes the write below fail, and that is
  // logged.
  fs::create_directories(p.parent_path(), ec);
  std::string error;
  if (runtime::WriteFileAtomic(p, text, &error)) return true;
  Log::Error("[OrrinCenter] cannot write " + Shown(p) + ": " + error);
  return false;
}

void OrrinFiles::Remove(const fs::path& p) {
  std::error_code ec;
  // Deleting a file that does not exist sets no error, so nothing is logged.
  fs::remove(p, ec);
  if (ec) Log::Error("[OrrinCenter] cannot delete " + Shown(p) + ": " + ec.message());
}

std::optional<int64_t> OrrinFiles::ParseLong(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12" gives 12, while "12a", " 12", "+12", an empty text and a
  // number beyond 64 bits give no value.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace xq::framework
