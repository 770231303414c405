/*
 * Answers where the app's data lives: the folder set by the app if there is one, else one worked
 * out from the environment on each call. The setting is shared by the whole process under one
 * mutex.
 */
#include "runtime/prefs/DataDir.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace xq::runtime {
namespace {

std::mutex& DirMutex() {
  static std::mutex m;
  return m;
}

// Optional, so that an empty path that was set still counts as a setting.
std::optional<std::filesystem::path>& DirSetting() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

std::filesystem::path FromEnvironment() {
  // A variable that is set but empty counts as missing and the next one is tried.
  if (const char* d = std::getenv("XQ_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    return std::filesystem::path(x) / "xiangqi";
  }
  if (const char* h = std::getenv("HOME"); h && *h) {
    return std::filesystem::path(h) / ".local" / "share" / "xiangqi";
  }
  return "xiangqi-data";
}

}  // namespace

std::filesystem::path DataDir() {
  std::lock_guard lock(DirMutex());
  if (DirSetting()) return *DirSetting();
  return FromEnvironment();
}

void SetDataDir(const std::filesystem::path& dir) {
  std::lock_guard lock(DirMutex());
  DirSetting() = dir;
}

void ClearDataDir() {
  std::lock_guard lock(DirMutex());
  DirSetting().reset();
}

}  // namespace xq::runtime
