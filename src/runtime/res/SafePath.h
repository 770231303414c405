#pragma once

#include <string_view>

namespace xq::runtime {

// The checks for names and paths built from outside data (cache ids, download
// names, server-given names, resource paths from config tables) before they
// are joined to a folder. Two rules, both refusing "..", absolute paths, "\"
// and NUL:
//  - a file name: one plain name, no folder ("avatar_12.png");
//  - a relative path: names joined by "/" that stay below the folder they
//    are joined to ("orrin/event/pending", "Activity/en/Index").
class SafePath {
 public:
  // Empty when acceptable, else the reason it is not.
  static std::string_view FileNameProblem(std::string_view name);
  static std::string_view RelativePathProblem(std::string_view path);

  static bool IsFileName(std::string_view name) { return FileNameProblem(name).empty(); }
  static bool IsRelativePath(std::string_view path) { return RelativePathProblem(path).empty(); }

  // Like the tests above, and log a refusal with what the name was for.
  static bool CheckFileName(std::string_view name, std::string_view what);
  static bool CheckRelativePath(std::string_view path, std::string_view what);
};

}  // namespace xq::runtime
