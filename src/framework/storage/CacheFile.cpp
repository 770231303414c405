#include "framework/storage/CacheFile.h"

#include <filesystem>
#include <system_error>

#include "framework/storage/CryptoUtil.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/DataDir.h"

namespace xq::framework {
namespace fs = std::filesystem;
using runtime::Log;

namespace {

std::optional<fs::path> Resolve(std::string_view path, const char* op) {
  if (!CacheFile::IsSafePath(path)) {
    Log::Error(std::string("[CacheFile] ") + op + ": refused path \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  return runtime::DataDir() / fs::path(path);
}

}  // namespace

bool CacheFile::IsSafePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  // "a/." or "./" name the root itself.
  fs::path normal = p.lexically_normal();
  return !normal.empty() && normal != "." && normal != "./";
}

std::string CacheFile::RootDir() { return runtime::DataDir().string() + "/"; }

bool CacheFile::Save(std::string_view file, std::string_view content) {
  auto path = Resolve(file, "Save");
  if (!path) return false;
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) {
    Log::Error("[CacheFile] Save: cannot create " + path->parent_path().string() + ": " +
               ec.message());
    return false;
  }
  std::string error;
  if (!runtime::WriteFileAtomic(*path, content, &error)) {
    Log::Error("[CacheFile] Save: " + error);
    return false;
  }
  return true;
}

bool CacheFile::Read(std::string_view file, std::string& content) {
  content.clear();
  auto path = Resolve(file, "Read");
  if (!path) return false;
  std::string error;
  auto text = runtime::ReadWholeFile(*path, &error);
  if (!text) {
    if (!error.empty()) Log::Error("[CacheFile] Read: " + error);
    return false;
  }
  if (!IsValidUtf8(*text)) {
    std::error_code ec;
    fs::remove(*path, ec);
    Log::Warning("[CacheFile] Read: dropped damaged file " + path->string());
    return false;
  }
  content = std::move(*text);
  return true;
}

bool CacheFile::IsFileExist(std::string_view file) {
  if (!IsSafePath(file)) return false;
  std::error_code ec;
  return fs::is_regular_file(runtime::DataDir() / fs::path(file), ec);
}

bool CacheFile::DeleteFile(std::string_view file) {
  if (!IsSafePath(file)) return false;
  std::error_code ec;
  fs::path path = runtime::DataDir() / fs::path(file);
  if (fs::is_directory(path, ec)) return false;
  fs::remove(path, ec);
  return !ec;
}

bool CacheFile::DeleteDir(std::string_view dir) {
  if (!IsSafePath(dir)) return false;
  std::error_code ec;
  fs::path path = runtime::DataDir() / fs::path(dir);
  if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
  fs::remove_all(path, ec);
  return !ec;
}

}  // namespace xq::framework
