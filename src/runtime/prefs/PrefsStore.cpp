/*
 * Keeps typed preferences in a map guarded by one mutex and, for the file store, mirrors the whole
 * map to a text file. Reads take the lock for the lookup alone; changes edit the map under the
 * lock and then call Changed, which decides whether to write now or queue a write for the end of
 * the frame. Serialize and Parse are the two halves of the line format and must be altered
 * together. dirty_ records that memory is ahead of the disk, so Save and the queued write can both
 * run without writing twice.
 */
#include "runtime/prefs/PrefsStore.h"

#include <charconv>
#include <system_error>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/AtomicFile.h"

namespace xq::runtime {

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

// Takes no lock itself: FindString locks mutex_, which is not recursive, and returns a copy that
// stays valid after the lock is gone.
std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  auto v = FindString(key);
  return v ? *v : std::string(def);
}

int PrefsStore::GetInt(std::string_view key, int def) const { return FindInt(key).value_or(def); }

float PrefsStore::GetFloat(std::string_view key, float def) const {
  return FindFloat(key).value_or(def);
}

// Replaces value and kind together, so an int stored over a string makes later string reads give
// their default. Storing an equal value still counts as a change.
bool PrefsStore::Put(std::string_view key, Value v) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else {
    it->second = std::move(v);
  }
  return Changed();
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return Put(key, std::string(value));
}
bool PrefsStore::SetInt(std::string_view key, int value) { return Put(key, value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return Put(key, value); }

bool PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Deleting an absent key succeeds without calling Changed, so it causes no write.
  if (it == values_.end()) return true;
  values_.erase(it);
  return Changed();
}

bool PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return true;
  values_.clear();
  return Changed();
}

// --- file store ---

namespace {

constexpr std::string_view kHeader = "XQPREFS 1";

// Leaves no raw tab or line break in the output, which is what lets ParseLine split at tabs and
// Parse at line feeds. A key of a, tab, b becomes the four characters a\tb.
void Escape(std::string_view in, std::string& out) {
  for (char c : in) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
}

// Reverses Escape. A lone backslash at the end or an unknown letter after one gives nullopt, so
// the line counts as damaged instead of yielding a guessed value.
std::optional<std::string> Unescape(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == in.size()) return std::nullopt;
    switch (in[i]) {
      case '\\':
        out.push_back('\\');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole text: "42" passes, while "42x", an empty text and a value out
  // of range for T are refused.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Sets key only once both parts unescape; the caller uses it only when a value comes back. For i,
// tab, coins, tab, 42 the second tab is at index 7, so the key is the 5 characters from index 2
// and the value starts at index 8.
std::optional<PrefsStore::Value> ParseLine(std::string_view line, std::string& key) {
  // kind TAB key TAB value
  if (line.size() < 3 || line[1] != '\t') return std::nullopt;
  std::size_t sep = line.find('\t', 2);
  if (sep == std::string_view::npos) return std::nullopt;
  auto k = Unescape(line.substr(2, sep - 2));
  auto v = Unescape(line.substr(sep + 1));
  if (!k || !v) return std::nullopt;
  key = std::move(*k);
  switch (line[0]) {
    case 's':
      return PrefsStore::Value(std::move(*v));
    case 'i':
      if (auto i = ParseNumber<int>(*v)) return PrefsStore::Value(*i);
      return std::nullopt;
    case 'f':
      if (auto f = ParseNumber<float>(*v)) return PrefsStore::Value(*f);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path file, WriteMode mode)
    : file_(std::move(file)), mode_(mode) {
  std::string error;
  auto text = ReadWholeFile(file_, &error);
  if (!text) {
    // No text and no error leaves the store empty and writable; only a reported error moves the
    // file aside.
    if (!error.empty()) KeepAside(error);
    return;
  }
  bool cut = false;
  int dropped = Parse(*text, values_, &cut);
  if (dropped > 0) {
    Log::Warning("[Prefs] dropped " + std::to_string(dropped) + " damaged line(s) of " +
                 file_.string() + (cut ? " (the last line was cut short)" : ""));
  }
}

void FilePrefsStore::KeepAside(const std::string& reason) {
  // A file that is there but cannot be read may still hold every stored value:
  // it is moved out of the way instead of being replaced by the next write.
  std::error_code ec;
  // Tries .unreadable, then .unreadable.1 up to .unreadable.99, and takes the first free name,
  // since a rename may replace an existing file. symlink_status does not follow links, so a
  // dangling link also counts as taken.
  for (int n = 0; n < 100; n++) {
    // Built by appending: g++ 12 at -O3 warns falsely on "." + std::to_string(n).
    std::string name = file_.string();
    name.append(".unreadable");
    if (n > 0) name.append(".").append(std::to_string(n));
    std::filesystem::path aside = name;
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
      continue;
    std::filesystem::rename(file_, aside, ec);
    if (!ec) {
      keptAside_ = aside;
      Log::Error("[Prefs] " + reason + "; kept aside as " + aside.string() +
                 "; starting with no preferences");
      return;
    }
    // A failed rename ends the search; ec still holds its reason for the log below.
    break;
  }
  readOnly_ = true;
  Log::Error("[Prefs] " + reason + "; it cannot be moved aside either (" + ec.message() +
             "), so preferences are kept for this run only");
}

std::string FilePrefsStore::Serialize(const Map& values) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : values) {
    std::string text;
    char kind = 's';
    if (const auto* s = std::get_if<std::string>(&value)) {
      text = *s;
    } else if (const auto* i = std::get_if<int>(&value)) {
      kind = 'i';
      text = std::to_string(*i);
    } else {
      kind = 'f';
      char buf[32];
      // Without a precision, to_chars gives the shortest text that reads back as the same float,
      // whatever the locale: 0.1f becomes 0.1. It adds no terminator, hence the end pointer in
      // assign.
      auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
      text.assign(buf, r.ptr);
    }
    out.push_back(kind);
    out.push_back('\t');
    Escape(key, out);
    out.push_back('\t');
    Escape(text, out);
    out.push_back('\n');
  }
  return out;
}

int FilePrefsStore::Parse(std::string_view text, Map& values, bool* cut) {
  int dropped = 0;
  bool first = true;
  // The writer ends every line: a last line without its end was cut short and
  // may hold a shortened value.
  if (cut) *cut = false;
  if (!text.empty() && text.back() != '\n') {
    std::size_t last = text.rfind('\n');
    // Keeps everything up to the last line feed. If the header, whose line feed is at index 9, is
    // followed by an unfinished line, the first 10 characters remain and one line counts as
    // dropped.
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    ++dropped;
    if (cut) *cut = true;
  }
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // A file edited elsewhere may end its lines with CR LF; the writer
    // escapes every CR of a value, so a bare one can only be a line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      // A first line that differs from the header is not rejected outright: it goes on to be
      // parsed like any other line.
      if (line == kHeader) continue;
    }
    if (line.empty()) continue;
    std::string key;
    if (auto v = ParseLine(line, key)) {
      // When a key occurs twice, the later line wins.
      values.insert_or_assign(std::move(key), std::move(*v));
    } else {
      ++dropped;
    }
  }
  return dropped;
}

// The caller holds mutex_. On failure dirty_ stays set, so a later change or Save tries again.
bool FilePrefsStore::WriteLocked() {
  if (readOnly_) {
    dirty_ = true;
    return false;
  }
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomic(file_, Serialize(values_), &error)) {
    dirty_ = true;
    Log::Error("[Prefs] could not store preferences: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

bool FilePrefsStore::Changed() {
  // Here the result tells whether the file was written; in the queued mode below, true means only
  // that a write has been asked for.
  if (mode_ == WriteMode::EveryChange) return WriteLocked();
  dirty_ = true;
  if (readOnly_) return false;
  if (!flushQueued_) {
    flushQueued_ = true;
    // Any thread may set a value; the write happens on the main thread at the
    // end of the frame, once for every change made in it.
    std::weak_ptr<char> alive = alive_;
    // The callbacks hold a plain this, so the weak token tells them when the store has been
    // destroyed.
    FrameLoop::PostToMain([this, alive] {
      if (alive.expired()) return;
      FrameLoop::Ins().EndOfFrame(
          [this] {
            std::lock_guard lock(mutex_);
            // Cleared before the write, so that a change made after a failed write can queue
            // another one.
            flushQueued_ = false;
            if (dirty_) WriteLocked();
          },
          alive);
    });
  }
  return true;
}

bool FilePrefsStore::Save() {
  std::lock_guard lock(mutex_);
  // A write still asked of the frame loop finds nothing left to do; a loop that
  // went away with it no longer blocks the next request.
  flushQueued_ = false;
  return dirty_ ? WriteLocked() : true;
}

}  // namespace xq::runtime
