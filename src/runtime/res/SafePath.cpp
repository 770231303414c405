/*
 * Decides whether a name or path may be joined to a folder. The two Problem functions share a
 * first set of checks, then add their own, and return an empty view for acceptance or a reason.
 * The Check functions pass that reason to Refuse, which logs it and turns it into a bool. Nothing
 * touches the disk; only the text is judged.
 */
#include "runtime/res/SafePath.h"

#include <string>

#include "runtime/core/Log.h"

namespace xq::runtime {

namespace {

// The problems both rules share.
std::string_view CommonProblem(std::string_view s) {
  // Must come first, because front() below needs at least one character.
  if (s.empty()) return "empty";
  if (s.find('\0') != std::string_view::npos) return "NUL inside";
  if (s.find('\\') != std::string_view::npos) return "backslash inside";
  if (s.front() == '/') return "absolute path";
  if (s.size() >= 2 && s[1] == ':') return "absolute path";  // a drive ("C:")
  return {};
}

bool Refuse(std::string_view s, std::string_view what, std::string_view kind,
            std::string_view why) {
  if (why.empty()) return true;
  std::string shown;
  // Log output is kept to 80 characters, with NUL shown as "?".
  for (char c : s.substr(0, 80)) shown += (c == '\0') ? '?' : c;
  Log::Error("refused " + std::string(what) + " " + std::string(kind) + " \"" + shown +
             "\": " + std::string(why));
  return false;
}

}  // namespace

std::string_view SafePath::FileNameProblem(std::string_view name) {
  if (std::string_view why = CommonProblem(name); !why.empty()) return why;
  if (name.find('/') != std::string_view::npos) return "folder in a file name";
  // Stricter than a path: no ".." anywhere, so no name can be taken for one.
  if (name.find("..") != std::string_view::npos) return "\"..\" inside";
  if (name == ".") return "\".\" is not a file name";
  return {};
}

// Judges part by part: "a..b/c" passes, "a/../b" is refused although it would stay inside, and
// "./" fails because no part names anything.
std::string_view SafePath::RelativePathProblem(std::string_view path) {
  if (std::string_view why = CommonProblem(path); !why.empty()) return why;
  bool named = false;  // some part names more than the folder itself
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") return "\"..\" part";
    if (!part.empty() && part != ".") named = true;
    start = end + 1;
  }
  if (!named) return "names the folder itself";
  return {};
}

bool SafePath::CheckFileName(std::string_view name, std::string_view what) {
  return Refuse(name, what, "file name", FileNameProblem(name));
}

bool SafePath::CheckRelativePath(std::string_view path, std::string_view what) {
  return Refuse(path, what, "path", RelativePathProblem(path));
}

}  // namespace xq::runtime
