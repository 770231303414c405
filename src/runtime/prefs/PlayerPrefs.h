#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/prefs/PrefsStore.h"

namespace xq::runtime {

// The process-wide plain preference store that the platform provides. Until a
// store is installed, the first use opens a FilePrefsStore in DataDir() that
// writes at most once a frame; Save writes what is left (call it before the
// app pauses or quits).
class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view def = {});
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  static bool Save();

  static std::shared_ptr<PrefsStore> Store();
  // Installs a store (null: back to the lazily opened file store); returns the
  // previous one.
  static std::shared_ptr<PrefsStore> Install(std::shared_ptr<PrefsStore> store);
};

// For tests: a fresh in-memory store while it lives, the previous one after.
class ScopedMemoryPrefs {
 public:
  ScopedMemoryPrefs()
      : store_(std::make_shared<MemoryPrefsStore>()), previous_(PlayerPrefs::Install(store_)) {}
  ~ScopedMemoryPrefs() { PlayerPrefs::Install(previous_); }
  ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
  ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;

  MemoryPrefsStore& store() { return *store_; }

 private:
  std::shared_ptr<MemoryPrefsStore> store_;
  std::shared_ptr<PrefsStore> previous_;
};

}  // namespace xq::runtime
