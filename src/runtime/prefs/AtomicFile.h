#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// Replaces the file's content so that a reader sees either the old file or the
// new one, never a mix, even after a crash or a full disk: the bytes go to
// "<file>.tmp" (mode 0600), are flushed to disk, and the temporary file is
// renamed over the target. The parent folder must exist. On failure the old
// file is untouched, the temporary file is removed, and the reason goes to
// *error when given.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error = nullptr);

// The whole content of a regular file; nothing when it is missing or unreadable
// (with the reason in *error; a missing file leaves *error empty). A special
// file (FIFO, device, folder) is refused without being opened for reading.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::string* error = nullptr);

}  // namespace xq::runtime
