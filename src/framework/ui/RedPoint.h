#pragma once

#include <optional>
#include <string>

#include "runtime/scene/Text.h"

namespace xq::framework {

// A badge with a count: hidden for a negative count, otherwise shown with
// the count (0 included).
class RedPoint final : public runtime::ComponentOf<RedPoint> {
 public:
  static constexpr const char* kTypeName = "RedPoint";
  runtime::Ref<runtime::Text> countText;

  void SetText(int count);

  void Fields(runtime::FieldVisitor& v) override;
};

// A line of loading text: none hides it, any text (even empty) shows it.
class LoadingItem final : public runtime::ComponentOf<LoadingItem> {
 public:
  static constexpr const char* kTypeName = "LoadingItem";
  runtime::Ref<runtime::Text> Text;

  void SetText(const std::optional<std::string>& text);

  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::framework
