/*
 * Builds JSON text in one growing string, while a stack of contexts, one for the top level and one
 * per open container, decides what may come next. A write first goes through DoValidation, which
 * counts the item and may throw, then takes its comma, newline and tabs from the same context, and
 * only then appends its own text. The expecting_value flag ties a member name to its value: it
 * holds back comma and layout until a scalar or a closed container clears it. String escaping is
 * static and touches none of this state.
 */
#include "json/JsonWriter.h"

#include <cmath>

#include "json/JToken.h"
#include "json/NumberText.h"

namespace xq::json {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

char* PutUnit(char* p, uint32_t unit) {
  p[0] = '\\';
  p[1] = 'u';
  p[2] = kHex[(unit >> 12) & 15];
  p[3] = kHex[(unit >> 8) & 15];
  p[4] = kHex[(unit >> 4) & 15];
  p[5] = kHex[unit & 15];
  return p + 6;
}

// Decodes one UTF-8 sequence (surrogate code points encoded in three bytes
// are accepted, so lone surrogates read from \u escapes round-trip). Returns
// the sequence length, or 0 for an invalid byte.
int DecodeUtf8(const unsigned char* p, const unsigned char* end, uint32_t& cp) {
  unsigned char c = p[0];
  int len;
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above would pass 0x10FFFF, so none
  // of them counts as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (end - p < len) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800. Two bytes need no test,
  // because the lowest lead, 0xC2, already gives 0x80.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  return len;
}

// How each byte is written: 0 as it is, a letter for a two-character escape
// (\" \\ \b \t \n \f \r), 'u' for \uXXXX or the start of a UTF-8 sequence.
constexpr auto kEscape = [] {
  struct Table {
    char v[256];
    constexpr char operator[](unsigned char c) const { return v[c]; }
  } t{};
  for (int c = 0; c < 256; ++c) t.v[c] = (c < 32 || c > 126) ? 'u' : 0;
  // These entries overwrite the 'u' or 0 set by the loop, so they must come after it.
  t.v['"'] = '"';
  t.v['\\'] = '\\';
  t.v['\b'] = 'b';
  t.v['\t'] = 't';
  t.v['\n'] = 'n';
  t.v['\f'] = 'f';
  t.v['\r'] = 'r';
  return t;
}();

}  // namespace

JsonWriter::JsonWriter() { stack_.emplace_back(); }

void JsonWriter::AppendQuoted(std::string& out, std::string_view s) {
  const size_t used = out.size();
  // WriteQuoted checks no bounds, so the string first grows to the worst case and is cut back
  // afterwards. The resize may move the buffer, so s must not view out itself.
  out.resize(used + QuotedMax(s.size()));
  char* end = WriteQuoted(out.data() + used, s);
  out.resize(static_cast<size_t>(end - out.data()));
}

char* JsonWriter::WriteQuoted(char* out, std::string_view s) {
  *out++ = '"';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    while (p < end && kEscape[*p] == 0) *out++ = static_cast<char>(*p++);
    // Then the bytes that need escaping, up to the next plain one.
    while (p < end && kEscape[*p] != 0) {
      const unsigned char c = *p;
      const char e = kEscape[c];
      if (e != 'u') {
        out[0] = '\\';
        out[1] = e;
        out += 2;
        ++p;
        continue;
      }
      if (c < 0x80) {
        out = PutUnit(out, c);
        ++p;
        continue;
      }
      // Three-byte sequences (most of CJK) decoded inline.
      if (c >= 0xE0 && c <= 0xEF && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
          (p[2] & 0xC0) == 0x80) {
        const uint32_t cp =
            (uint32_t{c & 0x0Fu} << 12) | (uint32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
        if (cp >= 0x800) {
          out = PutUnit(out, cp);
          p += 3;
          continue;
        }
      }
      uint32_t cp = 0;
      const int len = DecodeUtf8(p, end, cp);
      if (len == 0) {
        out = PutUnit(out, 0xFFFD);  // not UTF-8: replaced, one unit per bad byte
        ++p;
        continue;
      }
      if (cp >= 0x10000) {
        cp -= 0x10000;
        out = PutUnit(out, 0xD800 + (cp >> 10));
        out = PutUnit(out, 0xDC00 + (cp & 0x3FF));
      } else {
        out = PutUnit(out, cp);
      }
      p += len;
    }
  }
  *out++ = '"';
  return out;
}

void JsonWriter::SetIndentValue(int value) {
  // Dividing first recovers the number of levels: 6 tabs at 2 per level are 3 levels, so a new
  // value of 4 gives 12.
  if (indent_value_ != 0) indentation_ = indentation_ / indent_value_ * value;
  indent_value_ = value;
}

void JsonWriter::DoValidation(Condition cond) {
  Context& ctx = stack_.back();
  // Counted even with validation off, because PutNewline places commas by this count. A member's
  // value is not counted, as its name already was.
  if (!ctx.expecting_value) ++ctx.count;
  if (!validate_) return;
  if (has_reached_end_) throw JsonException("A complete JSON symbol has already been written");
  switch (cond) {
    case Condition::InArray:
      if (!ctx.in_array) throw JsonException("Can't close an array here");
      break;
    case Condition::InObject:
      if (!ctx.in_object || ctx.expecting_value) throw JsonException("Can't close an object here");
      break;
    // Unlike Value, this lets a container stand at the top level, where a bare scalar is refused.
    case Condition::NotAProperty:
      if (ctx.in_object && !ctx.expecting_value) throw JsonException("Expected a property");
      break;
    case Condition::Property:
      if (!ctx.in_object || ctx.expecting_value) throw JsonException("Can't add a property here");
      break;
    case Condition::Value:
      if (!ctx.in_array && (!ctx.in_object || !ctx.expecting_value))
        throw JsonException("Can't add a value here");
      break;
  }
}

void JsonWriter::PutNewline(bool addComma) {
  const Context& ctx = stack_.back();
  if (ctx.expecting_value) return;
  // The count already includes the current item, so the first one sees 1 and gets no comma.
  if (addComma && ctx.count > 1) out_ += ',';
  if (pretty_ && !out_.empty()) out_ += '\n';
}

void JsonWriter::PutIndent() {
  if (pretty_ && !stack_.back().expecting_value && indentation_ > 0)
    out_.append(static_cast<size_t>(indentation_), '\t');
}

void JsonWriter::BeginScalar() {
  DoValidation(Condition::Value);
  PutNewline(true);
  PutIndent();
}

void JsonWriter::OpenContainer(bool object) {
  DoValidation(Condition::NotAProperty);
  // The stack also holds the top level, so its size is one more than the number of open
  // containers. Testing here refuses the container before its bracket is written.
  if (stack_.size() > static_cast<size_t>(kJsonMaxDepth))
    throw JsonException("Nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
  PutNewline(true);
  PutIndent();
  out_ += object ? '{' : '[';
  Context c;
  c.in_array = !object;
  c.in_object = object;
  stack_.push_back(c);
  indentation_ += indent_value_;
}

void JsonWriter::CloseContainer(bool object) {
  DoValidation(object ? Condition::InObject : Condition::InArray);
  PutNewline(false);
  // The newline above belongs to the container being closed. The parent's flag must be cleared and
  // the indentation lowered before PutIndent, or the bracket of a member's value would get no tabs
  // or one level too many.
  stack_.pop_back();
  if (stack_.size() == 1)
    has_reached_end_ = true;
  else
    stack_.back().expecting_value = false;
  indentation_ -= indent_value_;
  PutIndent();
  out_ += object ? '}' : ']';
}

void JsonWriter::WriteObjectStart() { OpenContainer(true); }
void JsonWriter::WriteObjectEnd() { CloseContainer(true); }
void JsonWriter::WriteArrayStart() { OpenContainer(false); }
void JsonWriter::WriteArrayEnd() { CloseContainer(false); }

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Condition::Property);
  PutNewline(true);
  PutIndent();
  AppendQuoted(out_, name);
  out_ += pretty_ ? ": " : ":";
  // Set only after the name is laid out, because the flag turns off newline and indent.
  stack_.back().expecting_value = true;
}

void JsonWriter::Write(bool v) {
  BeginScalar();
  out_ += v ? "true" : "false";
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(int32_t v) {
  BeginScalar();
  jnum::AppendInt(out_, v);
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(int64_t v) {
  BeginScalar();
  jnum::AppendInt(out_, v);
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(uint64_t v) {
  BeginScalar();
  jnum::AppendUnsigned(out_, v);
  stack_.back().expecting_value = false;
}

// NaN and infinities have no JSON form; null keeps the output readable.
void JsonWriter::Write(float v) {
  BeginScalar();
  if (std::isfinite(v))
    jnum::AppendGeneral(out_, v);
  else
    out_ += "null";
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(double v) {
  BeginScalar();
  if (std::isfinite(v))
    jnum::AppendGeneral(out_, v);
  else
    out_ += "null";
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(std::string_view v) {
  BeginScalar();
  AppendQuoted(out_, v);
  stack_.back().expecting_value = false;
}

void JsonWriter::Write(const char* v) {
  // A string_view must not be built from a null pointer, so this test comes first.
  if (v == nullptr)
    WriteNull();
  else
    Write(std::string_view(v));
}

void JsonWriter::WriteNull() {
  BeginScalar();
  out_ += "null";
  stack_.back().expecting_value = false;
}

void JsonWriter::Reset() {
  has_reached_end_ = false;
  stack_.clear();
  // The top-level entry must be put back, since the other methods read stack_.back() without a
  // check. Settings such as pretty printing and validation are kept.
  stack_.emplace_back();
  out_.clear();
  indentation_ = 0;
}

}  // namespace xq::json
