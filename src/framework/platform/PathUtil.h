#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::framework {

// Asset file paths and the resource paths they are loaded by.
class PathUtil {
 public:
  // The part of `path` below its nearest enclosing folder whose name ends
  // with "Resources" ("Assets/Resources/UI/Icon.png" -> "UI/Icon", or
  // "UI/Icon.png" withExt); nothing when no such folder lies within 100
  // levels. Backslashes count as separators; the extension is the last "."
  // of the file name only.
  static std::optional<std::string> GetResourcePath(std::string_view path, bool withExt);
};

}  // namespace xq::framework
