/*
 * Turns a relative name into a path under the data folder and reads, writes or deletes what is
 * there. Save and Read go through Resolve, which logs a refused name; the existence check and the
 * two deletes test the name themselves and just return false. Filesystem calls that can fail take
 * an error_code, so a disk failure comes back as a result instead of an exception.
 */
#include "framework/storage/CacheFile.h"

#include <filesystem>
#include <system_error>

#include "framework/storage/CryptoUtil.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/res/SafePath.h"

namespace xq::framework {
namespace fs = std::filesystem;
using runtime::Log;
using runtime::SafePath;

namespace {

std::optional<fs::path> Resolve(std::string_view path, const char* op) {
  if (std::string_view why = SafePath::RelativePathProblem(path); !why.empty()) {
    Log::Error(std::string("[CacheFile] ") + op + ": refused path \"" + std::string(path) +
               "\": " + std::string(why));
    return std::nullopt;
  }
  return runtime::DataDir() / fs::path(path);
}

}  // namespace

std::string CacheFile::RootDir() { return runtime::DataDir().string() + "/"; }

bool CacheFile::Save(std::string_view file, std::string_view content) {
  auto path = Resolve(file, "Save");
  if (!path) return false;
  std::error_code ec;
  // An existing folder is not an error here, so repeated saves into the same folder pass.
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
  // Cleared first, so each failing return leaves the caller with empty content and not the text of
  // an earlier read.
  content.clear();
  auto path = Resolve(file, "Read");
  if (!path) return false;
  std::string error;
  auto text = runtime::ReadWholeFile(*path, &error);
  if (!text) {
    // An empty error means the file is simply missing, which is normal and not logged.
    if (!error.empty()) Log::Error("[CacheFile] Read: " + error);
    return false;
  }
  // Removing the file lets the next Read find it missing instead of reporting the same damage
  // again.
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
  if (!SafePath::IsRelativePath(file)) return false;
  std::error_code ec;
  return fs::is_regular_file(runtime::DataDir() / fs::path(file), ec);
}

bool CacheFile::DeleteFile(std::string_view file) {
  if (!SafePath::IsRelativePath(file)) return false;
  std::error_code ec;
  fs::path path = runtime::DataDir() / fs::path(file);
  // fs::remove would also delete an empty folder, so folders are turned away first.
  if (fs::is_directory(path, ec)) return false;
  fs::remove(path, ec);
  // Removing a missing file sets no error, so that case returns true.
  return !ec;
}

bool CacheFile::DeleteDir(std::string_view dir) {
  if (!SafePath::IsRelativePath(dir)) return false;
  std::error_code ec;
  fs::path path = runtime::DataDir() / fs::path(dir);
  // symlink_status looks at the link itself, so a link to a folder does not count as a folder and
  // is left alone.
  if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
  fs::remove_all(path, ec);
  return !ec;
}

}  // namespace xq::framework
