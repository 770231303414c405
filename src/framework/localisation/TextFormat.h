#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace xq::framework {

// One argument of a localised text: numbers and texts, as the call sites pass them.
class FormatArg {
 public:
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
      FormatArg(I v)
      : text_(std::to_string(v)), integer_(static_cast<int64_t>(v)) {}
  FormatArg(double v);
  FormatArg(bool v) : text_(v ? "True" : "False") {}
  FormatArg(const char* v) : text_(v ? v : "") {}
  FormatArg(std::string v) : text_(std::move(v)) {}
  FormatArg(std::string_view v) : text_(v) {}

  const std::string& text() const { return text_; }
  const std::optional<int64_t>& integer() const { return integer_; }

 private:
  std::string text_;
  std::optional<int64_t> integer_;
};

using FormatArgs = std::vector<FormatArg>;

// Composite formatting: "{0}", "{1,-5}", "{0:D2}"; "{{" and "}}" stand for
// braces. On a malformed placeholder or a missing argument it returns false
// and leaves the reason in error.
bool FormatText(std::string_view format, const FormatArgs& args, std::string& out,
                std::string& error);

}  // namespace xq::framework
