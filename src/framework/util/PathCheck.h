#pragma once

#include <string>
#include <string_view>

#include "runtime/core/Log.h"

namespace xq::framework {

// The one check for file names built from outside data (cache ids, download
// names, server-given names): a single, plain name that cannot reach outside
// the folder it is joined to. Header-only so that every layer can use it.
class PathCheck {
 public:
  // Empty when the name is acceptable, else the reason it is not.
  static std::string_view Problem(std::string_view name) {
    if (name.empty()) return "empty name";
    if (name.find('\0') != std::string_view::npos) return "NUL in name";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
      return "separator in name";
    if (name.find("..") != std::string_view::npos) return "\"..\" in name";
    if (name.size() >= 2 && name[1] == ':') return "absolute path";
    if (name == ".") return "\".\" is not a file name";
    return {};
  }

  static bool IsSafeFileName(std::string_view name) { return Problem(name).empty(); }

  // Like IsSafeFileName, and logs the refusal with what the name was for.
  static bool CheckFileName(std::string_view name, std::string_view what) {
    std::string_view why = Problem(name);
    if (why.empty()) return true;
    std::string shown;
    for (char c : name.substr(0, 80)) shown += (c == '\0') ? '?' : c;
    xq::runtime::Log::Error(std::string("refused ") + std::string(what) + " file name \"" + shown +
                            "\": " + std::string(why));
    return false;
  }
};

}  // namespace xq::framework
