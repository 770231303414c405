#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// Shows its object exactly while the client configuration's switch under
// `key` is on (on when the configuration has no such key). The client
// configuration installs the reader and reports its changes.
class CustomControlBtn final : public runtime::ComponentOf<CustomControlBtn> {
 public:
  static constexpr const char* kTypeName = "CustomControlBtn";
  using Reader = std::function<std::optional<bool>(const std::string& key)>;

  std::string key = "key";

  static void SetReader(Reader reader);
  // Re-evaluates every live button (the configuration changed).
  static void ConfigChanged();

  void Refresh();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace xq::framework
