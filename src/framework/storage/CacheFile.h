#pragma once

#include <string>
#include <string_view>

namespace xq::framework {

// Text files under the app's private data folder. Every path is relative to
// RootDir(); a path that is absolute, empty or climbs out with ".." is refused
// (logged) because names can come from server data. Writes are atomic, so a
// crash leaves the old file or the new one; a file that turns out damaged (not
// UTF-8 text) is deleted and logged, and reads as missing.
class CacheFile {
 public:
  // The data folder followed by "/".
  static std::string RootDir();

  // Creates missing folders and replaces the file. False after a failure (logged).
  static bool Save(std::string_view file, std::string_view content);
  // True and the text; false with empty content for a missing file, or after a
  // failure (logged).
  static bool Read(std::string_view file, std::string& content);
  static bool IsFileExist(std::string_view file);
  // A missing file is no failure.
  static bool DeleteFile(std::string_view file);
  // Deletes the folder and everything in it; false for a missing folder.
  static bool DeleteDir(std::string_view dir);
};

}  // namespace xq::framework
