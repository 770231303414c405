#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/GameObject.h"

namespace xq::runtime {

struct LayoutResult {
  GameObject* root = nullptr;
  std::string error;  // empty on success
  bool ok() const { return root != nullptr; }
};

// Builds widget trees from layout files (the format is described in
// LayoutFormat.md beside this header) and writes trees back. A malformed
// layout builds nothing: the result carries, and the log shows, an error
// naming the file and the node.
class LayoutLoader {
 public:
  // Where layout text comes from: a resource path ("UI/StartBoard") to its
  // JSON text, or nullopt when there is none. By default files are read from
  // the folder set with SetRootDirectory, as <root>/<path>.json.
  using Source = std::function<std::optional<std::string>(const std::string& path)>;
  static void SetSource(Source source);
  static void SetRootDirectory(std::string dir);
  // The text of a layout file; when no file has exactly that name, a file in
  // the same folder whose name differs only in ASCII case.
  static std::optional<std::string> ReadFile(const std::string& file);

  // Builds the layout at a resource path under `parent` (a scene root when
  // null). Hooks (Awake, OnEnable) run once the whole tree is built.
  static LayoutResult Load(const std::string& path, GameObject* parent = nullptr);
  // The same from JSON text; `where` names the text in errors.
  static LayoutResult FromText(std::string_view json, const std::string& where,
                               GameObject* parent = nullptr);
  // The layout text of a subtree (references outside it are written as null).
  static std::string ToText(const GameObject& root);
};

}  // namespace xq::runtime
