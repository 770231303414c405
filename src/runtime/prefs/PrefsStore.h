#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace xq::runtime {

// The platform's plain key-value preference store: typed values (text, 32-bit
// int, float) under text keys. Like the engine store it stands in for, a value
// reads back only as the kind it was written as; reading another kind gives the
// caller's default. Safe to use from any thread.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  PrefsStore() = default;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  using Value = std::variant<std::string, int, float>;
  using Map = std::map<std::string, Value, std::less<>>;

  bool HasKey(std::string_view key) const;
  // The value under key when it was stored as a T (std::string, int or float).
  template <typename T>
  std::optional<T> Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
  }
  std::optional<std::string> FindString(std::string_view key) const {
    return Find<std::string>(key);
  }
  std::optional<int> FindInt(std::string_view key) const { return Find<int>(key); }
  std::optional<float> FindFloat(std::string_view key) const { return Find<float>(key); }

  std::string GetString(std::string_view key, std::string_view def = {}) const;
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;

  // Each setter returns false when the value could not be kept (for a file
  // store: written to disk). The value stays readable in this run either way.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Makes the current content durable; true when nothing is left unsaved.
  virtual bool Save() = 0;

 protected:
  // Called under the lock after every change; returns whether it was kept.
  virtual bool Changed() = 0;

  mutable std::mutex mutex_;
  Map values_;

 private:
  bool Put(std::string_view key, Value v);
};

// Keeps everything in memory; for tests and for runs that must not touch disk.
class MemoryPrefsStore final : public PrefsStore {
 public:
  bool Save() override { return true; }

 protected:
  bool Changed() override { return true; }
};

// One file under the data folder, always replaced whole with WriteFileAtomic,
// so a crash never loses what was stored before. A damaged line of the file is
// dropped with a logged reason; the other keys survive. A file that exists but
// cannot be read is moved aside (never overwritten) and the store starts empty.
//
// Written through on every change, or, with WriteMode::OncePerFrame (the app's
// store), at most once a frame: a change asks the frame loop for a write at the
// end of the frame, and Save (before a pause or quit) writes what is left.
class FilePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kDefaultFileName = "preferences.txt";
  enum class WriteMode { EveryChange, OncePerFrame };

  // Reads the file when it exists; creates the folder on first write.
  explicit FilePrefsStore(std::filesystem::path file, WriteMode mode = WriteMode::EveryChange);
  // Writes what is not yet on disk.
  ~FilePrefsStore() override { Save(); }
  const std::filesystem::path& file() const { return file_; }
  // Where an unreadable file was moved to (empty when none was).
  const std::filesystem::path& keptAside() const { return keptAside_; }

  bool Save() override;

  // The file format, exposed for tests of damaged files.
  static std::string Serialize(const Map& values);
  // Parses text into values; returns the number of lines dropped as damaged.
  // A last line without its line end (a cut file) is among them, and sets *cut.
  static int Parse(std::string_view text, Map& values, bool* cut = nullptr);

 protected:
  bool Changed() override;

 private:
  bool WriteLocked();
  void KeepAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path keptAside_;
  WriteMode mode_;
  bool dirty_ = false;
  // The file could not be read nor moved aside: it is never written over.
  bool readOnly_ = false;
  bool flushQueued_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace xq::runtime
