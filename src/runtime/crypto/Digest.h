#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// MD5 of the bytes as 32 lower-case hexadecimal digits. Thread-safe.
std::string Md5Hex(std::string_view bytes);

// MD5 of a whole file, streamed; nothing when the file cannot be read.
std::optional<std::string> Md5HexOfFile(const std::filesystem::path& path);

}  // namespace xq::runtime
