/*
 * Finds the resource path inside an asset file path by testing folder names from the innermost
 * outwards.
 */
#include "framework/platform/PathUtil.h"

#include <algorithm>

namespace xq::framework {

namespace {

constexpr int kMaxLevels = 100;
constexpr std::string_view kFolderSuffix = "Resources";

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<std::string> PathUtil::GetResourcePath(std::string_view path, bool withExt) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');

  // Walk up: `end` is where the current folder's name ends in p.
  std::size_t end = p.rfind('/');
  // For "Assets/Resources/UI/Icon.png", end is 19 and the folder "UI" fails; then end is 16,
  // "Resources" matches and the rest is "UI/Icon.png". The end > 0 test keeps end - 1 from
  // wrapping on a leading slash.
  for (int level = 0; level < kMaxLevels && end != std::string::npos && end > 0; level++) {
    std::size_t slash = p.rfind('/', end - 1);
    std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    std::string_view folder = std::string_view(p).substr(begin, end - begin);
    if (EndsWith(folder, kFolderSuffix)) {
      std::string rest = p.substr(end + 1);
      if (!withExt) {
        std::size_t dot = rest.rfind('.');
        std::size_t lastSlash = rest.rfind('/');
        // In "v1.2/Icon" the dot at 2 lies before the slash at 4, so nothing is cut.
        if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash))
          rest.erase(dot);
      }
      return rest;
    }
    if (slash == std::string::npos) break;
    end = slash;
  }
  return std::nullopt;
}

}  // namespace xq::framework
