#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xq::json {

// Streaming JSON writer that checks the order of its calls.
//
// The top level is an object or an array; after it is complete every write
// throws until Reset(). Compact output has no white space; pretty output puts
// every item on its own line, indented by one TAB per level, with ": " after
// member names. Floats are written in general format with 7 (float) or 15
// (double) significant digits and the "C" conventions whatever the locale;
// NaN and infinities are written as null. Strings are escaped so that the
// output is pure printable ASCII (\uXXXX, per UTF-16 unit, for the rest).
//
// Errors throw JsonException with the messages "A complete JSON symbol has
// already been written", "Can't close an array here", "Can't close an
// object here", "Expected a property", "Can't add a property here", "Can't
// add a value here", and refuse nesting deeper than kJsonMaxDepth.
class JsonWriter {
 public:
  JsonWriter();

  bool PrettyPrint() const { return pretty_; }
  void SetPrettyPrint(bool on) { pretty_ = on; }
  int IndentValue() const { return indent_value_; }
  // Rescales the current indentation to the same number of levels.
  void SetIndentValue(int value);
  bool Validate() const { return validate_; }
  void SetValidate(bool on) { validate_ = on; }

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);
  void Write(bool v);
  void Write(int32_t v);
  void Write(int64_t v);
  void Write(long long v) { Write(static_cast<int64_t>(v)); }
  void Write(uint64_t v);
  void Write(float v);
  void Write(double v);
  void Write(std::string_view v);
  void Write(const std::string& v) { Write(std::string_view(v)); }
  // A null const char* writes null, like WriteNull.
  void Write(const char* v);
  void WriteNull();

  // Forgets open containers, the complete state and the text written.
  void Reset();
  const std::string& ToString() const { return out_; }
  std::string TakeString() { return std::move(out_); }

  // Appends s as a quoted, escaped JSON string (no validation or layout).
  static void AppendQuoted(std::string& out, std::string_view s);
  // The same into a raw buffer with room for QuotedMax(s.size()) chars;
  // returns the end. Each input byte takes at most six output chars.
  static constexpr size_t QuotedMax(size_t n) { return 2 + 6 * n; }
  static char* WriteQuoted(char* out, std::string_view s);

 private:
  enum class Condition { InArray, InObject, NotAProperty, Property, Value };
  struct Context {
    int32_t count = 0;
    bool in_array = false;
    bool in_object = false;
    bool expecting_value = false;
  };

  void DoValidation(Condition cond);
  void PutNewline(bool addComma);
  void PutIndent();
  void BeginScalar();
  void OpenContainer(bool object);
  void CloseContainer(bool object);

  std::string out_;
  std::vector<Context> stack_;  // stack_[0] is the top level
  bool has_reached_end_ = false;
  int indentation_ = 0;
  int indent_value_ = 1;
  bool pretty_ = false;
  bool validate_ = true;
};

}  // namespace xq::json
