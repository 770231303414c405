#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace xq::tools {

// The project's assets folder for a developer tool, found the way the app
// finds its own, so that a tool runs from any working folder with no
// setting: XQ_ASSETS_DIR when set; else beside the executable (a portable
// copy), in the installed layout (<prefix>/bin with <prefix>/share/xiangqi),
// or in the source tree the build folder was made from (buildTreeAssets, the
// path from the executable's folder). Empty when none holds the assets.
inline std::string FindToolAssets(const char* buildTreeAssets) {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("XQ_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  fs::path dir = exe.parent_path();
  const fs::path candidates[] = {dir / "assets", dir / ".." / "share" / "xiangqi" / "assets",
                                 dir / buildTreeAssets};
  for (const fs::path& c : candidates) {
    if (fs::is_regular_file(c / "art" / "UI.json", ec)) return fs::weakly_canonical(c, ec).string();
  }
  return {};
}

}  // namespace xq::tools
