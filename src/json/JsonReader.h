#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "json/JToken.h"

namespace xq::json {

// What one JsonReader::Read() step delivers.
enum class JsonToken : int32_t {
  None = 0,
  ObjectStart = 1,
  PropertyName = 2,
  ObjectEnd = 3,
  ArrayStart = 4,
  ArrayEnd = 5,
  Int = 6,
  Long = 7,
  Float = 8,
  Double = 9,
  String = 10,
  Boolean = 11,
  Null = 12,
};

// Pull reader of JSON text, one token per Read().
//
// The top level must be an object or an array. Lenient extras: // and /* */
// comments, single-quoted strings (both on by default), raw control
// characters inside strings. Numbers: a decimal or exponent form becomes a
// Float when it fits a 32-bit float, else a Double, else the Int 0; an
// integer becomes an Int, else a Long, else (above the signed 64-bit range) a
// Long carrying a uint64_t value, else the Int 0. Strings come out as UTF-8;
// \u escapes of surrogate pairs join into one code point.
//
// Errors throw JsonException: "Invalid character '{0}' in input string",
// "Invalid token '{0}' in input string", "Input doesn't evaluate to proper
// JSON text", and nesting deeper than kJsonMaxDepth.
//
// After a complete top-level value EndOfJson() is true; the reader has
// scanned one token ahead and the next Read() starts a new document.
class JsonReader {
 public:
  // The text must outlive the reader.
  explicit JsonReader(std::string_view text);
  // Reads the whole stream up front and keeps its own copy.
  explicit JsonReader(std::istream& in);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  bool AllowComments() const { return allow_comments_; }
  void SetAllowComments(bool on) { allow_comments_ = on; }
  bool AllowSingleQuotedStrings() const { return allow_single_quoted_; }
  void SetAllowSingleQuotedStrings(bool on) { allow_single_quoted_ = on; }
  // Read only by the object mapper: unknown members are skipped, not errors.
  bool SkipNonMembers() const { return skip_non_members_; }
  void SetSkipNonMembers(bool on) { skip_non_members_ = on; }

  bool EndOfInput() const { return end_of_input_; }
  bool EndOfJson() const { return end_of_json_; }

  // Advances to the next token; false at the end of the input.
  bool Read();
  void Close();

  JsonToken Token() const { return token_; }
  // The current token's value: the name for PropertyName, the scalar for
  // scalar tokens, monostate otherwise.
  JAny Value() const;

  // Typed views of the current token's value (valid for the matching token).
  bool BoolValue() const { return bool_; }
  int32_t IntValue() const { return static_cast<int32_t>(long_); }
  int64_t LongValue() const { return long_; }
  // True when the current Long token carries an unsigned value above INT64_MAX.
  bool IsUnsigned() const { return unsigned_; }
  uint64_t UnsignedValue() const { return static_cast<uint64_t>(long_); }
  float FloatValue() const { return static_cast<float>(double_); }
  double DoubleValue() const { return double_; }
  // The current Float or Double token's text read as a 64-bit float (a
  // Float token holds the nearest 32-bit float).
  double ExactDoubleValue() const;
  // String and PropertyName tokens.
  const std::string& StringValue() const;
  std::string TakeString();
  // The same text without a copy: it points into the input, or into the
  // reader's own buffer when the text had escapes; valid until the next
  // Read() or TakeString().
  std::string_view StringView() const { return view_; }

 private:
  // Lexer token kinds; punctuation uses its character code.
  enum Lex : int {
    kLexNone = 0,
    kLexNumber = 65537,
    kLexTrue = 65538,
    kLexFalse = 65539,
    kLexNull = 65540,
    kLexQuote = 34,
  };
  // What the grammar allows next.
  enum class Expect : uint8_t {
    Text,
    ObjFirst,
    ObjName,
    ObjColon,
    ObjNext,
    ArrFirst,
    ArrNext,
    Value,
    Done
  };

  bool Scan();  // next lexer token into lex_; false at end of input
  void SkipSpaceAndComments();
  void ScanNumber();
  void ScanLiteral(const char* word, int kind);
  void ScanStringBody();
  void DecodeEscapes(const char* run);
  void ConvertNumber();
  bool Advance();  // consume the current lexer token and scan the next
  [[noreturn]] void InvalidChar(const char* at) const;
  [[noreturn]] void InvalidToken() const;
  [[noreturn]] static void NotProperJson();
  void Open(Expect inside);
  void CloseContainer();
  void AfterValue();

  std::string owned_;
  const char* p_;
  const char* end_;

  bool allow_comments_ = true;
  bool allow_single_quoted_ = true;
  bool skip_non_members_ = true;
  bool end_of_input_ = false;
  bool end_of_json_ = false;
  bool read_started_ = false;

  // Look-ahead token from the lexer.
  int lex_ = kLexNone;
  const char* lex_start_ = nullptr;  // number text / string body start
  const char* lex_end_ = nullptr;    // number text end
  char quote_ = '"';

  Expect expect_ = Expect::Text;
  // What to expect after each open container closes; the reader caps the
  // depth, so a fixed array serves and no parse allocates for it.
  Expect stack_[kJsonMaxDepth];
  int depth_ = 0;

  JsonToken token_ = JsonToken::None;
  bool bool_ = false;
  bool unsigned_ = false;
  int64_t long_ = 0;
  double double_ = 0;
  // The current string's text is view_; string_ holds it only when it had
  // escapes or once StringValue() asked for it (string_ready_).
  std::string_view view_;
  mutable std::string string_;
  mutable bool string_ready_ = false;
  const char* num_start_ = nullptr;  // text of the last number token
  const char* num_end_ = nullptr;
  bool num_decimal_ = false;  // the number text has a fraction or an exponent
  int num_digits_ = 0;        // integer digits, counted when there is no fraction
  uint64_t num_value_ = 0;    // their value when there are at most 19 of them

  friend struct JDomBuilder;
};

}  // namespace xq::json
