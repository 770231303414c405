#pragma once

#include <filesystem>

namespace xq::runtime {

// The app's private data folder, where stored preferences and cache files
// live. Set by the app at start-up (or by tests); otherwise taken from the
// environment: XQ_DATA_DIR, else $XDG_DATA_HOME/xiangqi, else
// $HOME/.local/share/xiangqi, else ./xiangqi-data. The folder is not
// created here.
std::filesystem::path DataDir();
void SetDataDir(const std::filesystem::path& dir);
// Forgets a SetDataDir, falling back to the environment again.
void ClearDataDir();

}  // namespace xq::runtime
