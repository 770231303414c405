#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "json/JToken.h"

namespace xq::framework {

// The partner platform's state files below the data folder ("orrin/..."):
// read as JSON, written atomically, failures logged by the file's name
// relative to the data folder (never a full path).
class OrrinFiles {
 public:
  // The parsed content; empty when missing, unreadable or damaged.
  static json::JTokenPtr ReadJson(const std::filesystem::path& p);
  // The array a file holds; an empty array in every other case.
  static json::JArrayPtr ReadArray(const std::filesystem::path& p);
  static bool WriteText(const std::filesystem::path& p, std::string_view text);
  static void Remove(const std::filesystem::path& p);
  // A whole decimal number, as stored in file names and preferences.
  static std::optional<int64_t> ParseLong(std::string_view s);
};

}  // namespace xq::framework
