#include "json/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace xq::json {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unlike the base text helpers' encoder, a lone surrogate from a \u escape is
// written as it is, so that the writer gives the same escape back.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Sign of the decimal exponent of a number text that overflowed a double:
// true when it is too large, false when it is too small.
bool TooLarge(const char* s, const char* end) {
  if (*s == '-') ++s;
  const char* m = s;
  while (m < end && *m != 'e' && *m != 'E') ++m;
  long long exp = 0;
  if (m < end) {
    const char* e = m + 1;
    bool neg = false;
    if (e < end && (*e == '+' || *e == '-')) neg = *e++ == '-';
    for (; e < end; ++e) {
      if (exp < 100000000) exp = exp * 10 + (*e - '0');
    }
    if (neg) exp = -exp;
  }
  long long intDigits = 0;
  const char* p = s;
  while (p < m && *p == '0') ++p;
  while (p < m && IsDigit(*p)) {
    ++intDigits;
    ++p;
  }
  if (intDigits > 0) return intDigits + exp > 0;
  long long zeros = 0;
  if (p < m && *p == '.') {
    ++p;
    while (p < m && *p == '0') {
      ++zeros;
      ++p;
    }
  }
  return exp - zeros > 0;
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

JsonReader::JsonReader(std::istream& in)
    : owned_(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
      p_(owned_.data()),
      end_(owned_.data() + owned_.size()) {}

void JsonReader::Close() {
  end_of_input_ = true;
  owned_.clear();
  p_ = end_ = nullptr;
}

JAny JsonReader::Value() const {
  switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String:
      return std::string(view_);
    case JsonToken::Int:
      return IntValue();
    case JsonToken::Long:
      if (unsigned_) return UnsignedValue();
      return long_;
    case JsonToken::Float:
      return FloatValue();
    case JsonToken::Double:
      return double_;
    case JsonToken::Boolean:
      return bool_;
    default:
      return std::monostate{};
  }
}

const std::string& JsonReader::StringValue() const {
  if (!string_ready_) {
    string_.assign(view_);
    string_ready_ = true;
  }
  return string_;
}

std::string JsonReader::TakeString() {
  StringValue();
  std::string s = std::move(string_);
  string_.clear();
  view_ = {};
  return s;
}

double JsonReader::ExactDoubleValue() const {
  if (token_ != JsonToken::Float || !num_start_) return double_;
  double d = 0;
  auto r = std::from_chars(num_start_, num_end_, d);
  return r.ec == std::errc() ? d : double_;
}

// --- lexer

void JsonReader::InvalidChar(const char* at) const {
  // Report the whole UTF-8 sequence of a non-ASCII character.
  size_t len = 1;
  auto c = static_cast<unsigned char>(*at);
  if (c >= 0xC0) {
    size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    size_t have = 1;
    while (have < want && at + have < end_ && (static_cast<unsigned char>(at[have]) & 0xC0) == 0x80)
      ++have;
    if (have == want) len = want;
  }
  throw JsonException("Invalid character '" + std::string(at, len) + "' in input string");
}

void JsonReader::InvalidToken() const {
  std::string what;
  switch (lex_) {
    case kLexNumber:
      what = "Number";
      break;
    case kLexTrue:
      what = "True";
      break;
    case kLexFalse:
      what = "False";
      break;
    case kLexNull:
      what = "Null";
      break;
    default:
      what = std::to_string(lex_);
      break;
  }
  throw JsonException("Invalid token '" + what + "' in input string");
}

void JsonReader::NotProperJson() {
  throw JsonException("Input doesn't evaluate to proper JSON text");
}

void JsonReader::SkipSpaceAndComments() {
  while (p_ < end_) {
    char c = *p_;
    if (IsSpace(c)) {
      ++p_;
      continue;
    }
    if (c != '/' || !allow_comments_) return;
    if (p_ + 1 == end_) NotProperJson();
    if (p_[1] == '/') {
      const void* nl = std::memchr(p_ + 2, '\n', static_cast<size_t>(end_ - p_ - 2));
      p_ = nl ? static_cast<const char*>(nl) + 1 : end_;
    } else if (p_[1] == '*') {
      const char* q = p_ + 2;
      while (q + 1 < end_ && !(q[0] == '*' && q[1] == '/')) ++q;
      p_ = q + 1 < end_ ? q + 2 : end_;
    } else {
      InvalidChar(p_ + 1);
    }
  }
}

// Hot in every parse: kept inline in the reader and the tree builder.
#define XQ_JSON_HOT [[gnu::always_inline]] inline

XQ_JSON_HOT bool JsonReader::Scan() {
  // Most tokens follow a single space or line break, or none.
  if (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ') ++p_;
  if (p_ < end_ && (static_cast<unsigned char>(*p_) <= ' ' || *p_ == '/')) SkipSpaceAndComments();
  if (p_ >= end_) return false;
  char c = *p_;
  switch (c) {
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case ':':
      lex_ = c;
      ++p_;
      return true;
    case '\'':
      if (!allow_single_quoted_) InvalidChar(p_);
      [[fallthrough]];
    case '"':
      quote_ = c;
      lex_ = kLexQuote;
      lex_start_ = ++p_;  // the body is scanned when the string is consumed
      return true;
    case 't':
      ScanLiteral("true", kLexTrue);
      return true;
    case 'f':
      ScanLiteral("false", kLexFalse);
      return true;
    case 'n':
      ScanLiteral("null", kLexNull);
      return true;
    default:
      if (c == '-' || IsDigit(c)) {
        ScanNumber();
        return true;
      }
      InvalidChar(p_);
  }
}

void JsonReader::ScanLiteral(const char* word, int kind) {
  for (const char* w = word; *w; ++w, ++p_) {
    if (p_ == end_) NotProperJson();
    if (*p_ != *w) InvalidChar(p_);
  }
  lex_ = kind;
}

void JsonReader::ScanNumber() {
  const char* s = p_;
  auto need = [this]() {
    if (p_ == end_) NotProperJson();
  };
  if (*p_ == '-') ++p_;
  need();
  uint64_t value = 0;
  const char* digits = p_;
  if (*p_ == '0') {
    ++p_;
  } else if (*p_ >= '1' && *p_ <= '9') {
    while (p_ < end_ && IsDigit(*p_)) {
      value = value * 10 + static_cast<unsigned>(*p_ - '0');  // wraps past 19 digits: unused then
      ++p_;
    }
  } else {
    InvalidChar(p_);
  }
  num_digits_ = static_cast<int>(p_ - digits);
  num_value_ = value;
  num_decimal_ = false;
  if (p_ < end_ && *p_ == '.') {
    num_decimal_ = true;
    ++p_;
    need();
    if (!IsDigit(*p_)) InvalidChar(p_);
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    num_decimal_ = true;
    ++p_;
    need();
    if (*p_ == '+' || *p_ == '-') ++p_;
    need();
    if (!IsDigit(*p_)) InvalidChar(p_);
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  lex_start_ = s;
  lex_end_ = p_;
  if (p_ == end_) {
    lex_ = kLexNumber;
    return;
  }
  char c = *p_;
  if (IsSpace(c))
    ++p_;
  else if (c != ',' && c != ']' && c != '}')
    InvalidChar(p_);
  lex_ = kLexNumber;
}

namespace {

// Eight bytes at a time: whether any of them is the quote or a backslash.
inline bool HasQuoteOrBackslash(uint64_t w, uint64_t quotes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  constexpr uint64_t kBackslashes = kOnes * static_cast<unsigned char>('\\');
  uint64_t a = w ^ quotes;
  uint64_t b = w ^ kBackslashes;
  return (((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kHighs;
}

}  // namespace

// The common string has no escapes: its text is left in the input and only
// viewed. With escapes it is decoded into string_.
XQ_JSON_HOT void JsonReader::ScanStringBody() {
  const char q = quote_;
  const char* run = p_;
  const uint64_t quotes = 0x0101010101010101ull * static_cast<unsigned char>(q);
  while (end_ - p_ >= 8) {
    uint64_t w;
    std::memcpy(&w, p_, 8);
    if (HasQuoteOrBackslash(w, quotes)) break;
    p_ += 8;
  }
  while (p_ < end_ && *p_ != q && *p_ != '\\') ++p_;
  if (p_ == end_) NotProperJson();
  if (*p_ == q) {
    view_ = std::string_view(run, static_cast<size_t>(p_ - run));
    string_ready_ = false;
    ++p_;
    return;
  }
  DecodeEscapes(run);
}

void JsonReader::DecodeEscapes(const char* run) {
  string_.clear();
  string_ready_ = true;
  const char q = quote_;
  while (true) {
    while (p_ < end_ && *p_ != q && *p_ != '\\') ++p_;
    string_.append(run, static_cast<size_t>(p_ - run));
    if (p_ == end_) NotProperJson();
    if (*p_ == q) {
      ++p_;
      view_ = string_;
      return;
    }
    ++p_;  // backslash
    if (p_ == end_) NotProperJson();
    char e = *p_++;
    switch (e) {
      case '"':
      case '\'':
      case '\\':
      case '/':
        string_ += e;
        break;
      case 'b':
        string_ += '\b';
        break;
      case 'f':
        string_ += '\f';
        break;
      case 'n':
        string_ += '\n';
        break;
      case 'r':
        string_ += '\r';
        break;
      case 't':
        string_ += '\t';
        break;
      case 'u': {
        auto hex4 = [this]() {
          uint32_t v = 0;
          for (int i = 0; i < 4; ++i) {
            if (p_ == end_) NotProperJson();
            int h = HexValue(*p_);
            if (h < 0) InvalidChar(p_);
            v = (v << 4) | static_cast<uint32_t>(h);
            ++p_;
          }
          return v;
        };
        uint32_t cp = hex4();
        // A high surrogate directly followed by an escaped low one is one code point.
        if (cp >= 0xD800 && cp <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
          uint32_t lo = 0;
          bool ok = true;
          for (int i = 0; i < 4 && ok; ++i) {
            int h = HexValue(p_[2 + i]);
            ok = h >= 0;
            lo = (lo << 4) | static_cast<uint32_t>(h < 0 ? 0 : h);
          }
          if (ok && lo >= 0xDC00 && lo <= 0xDFFF) {
            p_ += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
        }
        AppendUtf8(string_, cp);
        break;
      }
      default:
        InvalidChar(p_ - 1);
    }
    run = p_;
  }
}

void JsonReader::ConvertNumber() {
  const char* s = lex_start_;
  const char* e = lex_end_;
  num_start_ = s;
  num_end_ = e;
  unsigned_ = false;
  if (num_decimal_) {
    float f = 0;
    auto r = std::from_chars(s, e, f);
    if (r.ec == std::errc()) {
      token_ = JsonToken::Float;
      double_ = f;
      return;
    }
    double d = 0;
    auto rd = std::from_chars(s, e, d);
    if (rd.ec == std::errc()) {
      if (std::fabs(d) > std::numeric_limits<float>::max()) {
        token_ = JsonToken::Double;
        double_ = d;
      } else {
        token_ = JsonToken::Float;  // too small for a float: rounds to zero
        double_ = static_cast<float>(d);
      }
      return;
    }
    if (!TooLarge(s, e)) {
      token_ = JsonToken::Float;
      double_ = *s == '-' ? -0.0 : 0.0;
      return;
    }
    token_ = JsonToken::Int;
    long_ = 0;
    return;
  }
  // Up to 18 digits the scanned value is exact and fits a signed 64-bit integer.
  if (num_digits_ <= 18) {
    const int64_t v =
        *s == '-' ? -static_cast<int64_t>(num_value_) : static_cast<int64_t>(num_value_);
    long_ = v;
    token_ = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()
                 ? JsonToken::Int
                 : JsonToken::Long;
    return;
  }
  int64_t v = 0;
  auto r = std::from_chars(s, e, v);
  if (r.ec == std::errc()) {
    long_ = v;
    token_ = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()
                 ? JsonToken::Int
                 : JsonToken::Long;
    return;
  }
  uint64_t u = 0;
  auto ru = std::from_chars(s, e, u);
  if (ru.ec == std::errc()) {
    long_ = static_cast<int64_t>(u);
    unsigned_ = true;
    token_ = JsonToken::Long;
    return;
  }
  long_ = 0;
  token_ = JsonToken::Int;
}

// --- parser

XQ_JSON_HOT bool JsonReader::Advance() {
  if (Scan()) return true;
  end_of_input_ = true;
  if (!(depth_ == 0 && expect_ == Expect::Done)) NotProperJson();
  return false;
}

void JsonReader::Open(Expect inside) {
  if (depth_ >= kJsonMaxDepth)
    throw JsonException("Nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
  const bool object = inside == Expect::ObjFirst;
  stack_[depth_++] = object ? Expect::ObjNext : Expect::ArrNext;
  token_ = object ? JsonToken::ObjectStart : JsonToken::ArrayStart;
  expect_ = inside;
  Advance();
}

XQ_JSON_HOT void JsonReader::AfterValue() {
  if (depth_ == 0) {
    expect_ = Expect::Done;
    end_of_json_ = true;
  } else {
    expect_ = stack_[depth_ - 1];
  }
  Advance();
}

void JsonReader::CloseContainer() {
  token_ = stack_[depth_ - 1] == Expect::ObjNext ? JsonToken::ObjectEnd : JsonToken::ArrayEnd;
  --depth_;
  AfterValue();
}

bool JsonReader::Read() {
  if (end_of_input_) return false;
  if (end_of_json_) {
    end_of_json_ = false;
    depth_ = 0;
    expect_ = Expect::Text;
  }
  token_ = JsonToken::None;
  if (!read_started_) {
    read_started_ = true;
    if (!Scan()) {
      end_of_input_ = true;
      return false;
    }
  }
  while (true) {
    switch (expect_) {
      case Expect::Text:
        if (lex_ == '[')
          Open(Expect::ArrFirst);
        else if (lex_ == '{')
          Open(Expect::ObjFirst);
        else
          InvalidToken();
        return true;

      case Expect::ObjFirst:
        if (lex_ == '}') {
          CloseContainer();
          return true;
        }
        [[fallthrough]];
      case Expect::ObjName:
        if (lex_ != kLexQuote) InvalidToken();
        ScanStringBody();
        token_ = JsonToken::PropertyName;
        expect_ = Expect::ObjColon;
        Advance();
        return true;

      case Expect::ObjColon:
        if (lex_ != ':') InvalidToken();
        expect_ = Expect::Value;
        Advance();
        continue;

      case Expect::ObjNext:
        if (lex_ == '}') {
          CloseContainer();
          return true;
        }
        if (lex_ != ',') InvalidToken();
        expect_ = Expect::ObjName;
        Advance();
        continue;

      case Expect::ArrNext:
        if (lex_ == ']') {
          CloseContainer();
          return true;
        }
        if (lex_ != ',') InvalidToken();
        expect_ = Expect::Value;
        Advance();
        continue;

      case Expect::ArrFirst:
        if (lex_ == ']') {
          CloseContainer();
          return true;
        }
        [[fallthrough]];
      case Expect::Value:
        switch (lex_) {
          case '[':
            Open(Expect::ArrFirst);
            return true;
          case '{':
            Open(Expect::ObjFirst);
            return true;
          case kLexQuote:
            ScanStringBody();
            token_ = JsonToken::String;
            break;
          case kLexNumber:
            ConvertNumber();
            break;
          case kLexTrue:
          case kLexFalse:
            token_ = JsonToken::Boolean;
            bool_ = lex_ == kLexTrue;
            break;
          case kLexNull:
            token_ = JsonToken::Null;
            break;
          default:
            InvalidToken();
        }
        AfterValue();
        return true;

      case Expect::Done:
        return false;
    }
  }
}

// --- the tree

// Builds the tree straight from the reader's tokens: each value goes into
// its container as soon as it is read, strings are made from the text where
// it lies in the input, and every member name is made once per document and
// shared by all the members that carry it. Open containers wait on an
// explicit stack, so nesting depth costs no call stack (the reader caps it).
struct JDomBuilder {
  struct Slot;
  // The name table of the thread's previous document, emptied, so that a
  // small document does not make and clear a table of its own. The handle is
  // trivially destructible and the table goes with the thread's other
  // destructors; a document read after that (from another thread-local's
  // destructor) makes its own table.
  static constexpr size_t kSpareSlots = 1024;
  struct SpareState {
    std::vector<Slot>* table;
    bool closed;
  };
  static SpareState& Spare() {
    thread_local SpareState state;
    return state;
  }
  struct SpareOwner {
    ~SpareOwner() {
      delete Spare().table;
      Spare() = {nullptr, true};
    }
  };

  explicit JDomBuilder(JsonReader& reader) : r(reader) {
    if (Spare().table) slots.swap(*Spare().table);
  }
  ~JDomBuilder() {
    for (Slot& s : slots) {
      if (s.name && --s.name->refs == 0) delete s.name;
      s = Slot{};
    }
    SpareState& spare = Spare();
    if (slots.size() > kSpareSlots || spare.closed) return;
    if (!spare.table) {
      thread_local SpareOwner owner;
      (void)&owner;
      spare.table = new std::vector<Slot>();
    }
    slots.swap(*spare.table);
  }

  // The node for the current scalar token; an empty handle for tokens that
  // are not values.
  JTokenPtr Scalar() {
    switch (r.token_) {
      case JsonToken::Int:
        return JInt::New(r.IntValue());
      case JsonToken::Long:
        if (r.IsUnsigned())
          throw JInvalidCastException("Can not cast from unsigned 64-bit integer " +
                                      std::to_string(r.UnsignedValue()) +
                                      " to a signed 64-bit integer");
        return JLong::New(r.LongValue());
      case JsonToken::Float:
        return JFloat::New(r.FloatValue());
      case JsonToken::Double:
        return JDouble::New(r.DoubleValue());
      case JsonToken::String:
        return JString::New(std::string(r.StringView()));
      case JsonToken::Boolean:
        return JBool::New(r.BoolValue());
      case JsonToken::Null:
        return JNull::New();
      default:
        return {};
    }
  }

  static JCollection* Container(JsonToken t) {
    if (t == JsonToken::ObjectStart) return new JObject();
    if (t == JsonToken::ArrayStart) return new JArray();
    return nullptr;
  }

  // --- member names, one JName per distinct text

  struct Slot {
    JName* name = nullptr;
    size_t hash = 0;
    // The last object (by opening order) that took a member of this name.
    uint32_t lastObject = 0;
  };

  // Member names are short: a word-at-a-time mix is enough to spread them.
  static size_t NameHash(std::string_view t) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ t.size();
    const char* p = t.data();
    size_t n = t.size();
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    if (n > 0) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
      h ^= h >> 29;
    }
    return static_cast<size_t>(h);
  }

  Slot& Intern(std::string_view text) {
    if ((used + 1) * 2 > slots.size()) Grow();
    const size_t h = NameHash(text);
    const size_t mask = slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (!s.name) {
        s.name = new JName(std::string(text));
        s.hash = h;
        ++used;
        return s;
      }
      if (s.hash == h && s.name->text == text) return s;
    }
  }

  void Grow() {
    std::vector<Slot> old(slots.empty() ? 64 : slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const Slot& s : old) {
      if (!s.name) continue;
      size_t i = s.hash & mask;
      while (slots[i].name) i = (i + 1) & mask;
      slots[i] = s;
    }
  }

  // --- the open containers

  struct Frame {
    JCollection* node;
    uint32_t object;  // opening number of an object, 0 for an array
  };

  void Push(JCollection* c) {
    const bool isObject = c->kind_ == JToken::Kind::Object;
    if (isObject) {
      auto& o = static_cast<JObject&>(*c);
      o.items_.reserve(4);
      o.keys_.reserve(4);
    } else {
      c->items_.reserve(4);
    }
    open[depth++] = {c, isObject ? ++objects : 0};
  }

  // Stores a member, the last of a repeated name winning at the first one's
  // position. A name can only repeat when this object took it before; the
  // slot remembers the last object that did, and only when that is this
  // object or one opened inside it is the object searched.
  void AddMember(const Frame& f, Slot& slot, JTokenPtr&& value) {
    auto& obj = static_cast<JObject&>(*f.node);
    JNameRef name = JNameRef::Share(slot.name);
    if (slot.lastObject >= f.object) {
      int at = -1;
      if (obj.keys_.size() <= 8) {
        for (size_t i = 0; i < obj.keys_.size() && at < 0; ++i)
          if (obj.keys_[i].get() == slot.name) at = static_cast<int>(i);
      } else {
        at = obj.IndexOf(slot.name->text);  // hashed, so many members stay cheap
      }
      if (at >= 0) {
        value->name_ = std::move(name);
        obj.items_[static_cast<size_t>(at)] = std::move(value);
        return;
      }
    }
    slot.lastObject = f.object;
    obj.AppendNew(std::move(name), std::move(value));
  }

  // The reader's grammar (JsonReader::Read) run directly: the same checks on
  // the same look-ahead tokens in the same order, so the same texts are
  // refused with the same errors, with each value stored as it is read. The
  // reader's state moves as in Read; the step that follows is known from
  // where each one ends (a name is followed by its colon, a colon by a
  // value, a value by its container's next token), so the steps jump to
  // each other instead of going through one switch on the state, whose
  // branch the processor could not foresee.
  JTokenPtr Build() {
    JCollection* rootNode = Container(r.token_);
    if (!rootNode) return Scalar();
    JTokenPtr root(rootNode);
    Push(rootNode);
    using Expect = JsonReader::Expect;
    Slot* slot = nullptr;  // the name of the member whose value comes next
    if (r.expect_ == Expect::ObjFirst) goto objFirst;
    goto arrFirst;

  objFirst:
    if (r.lex_ == '}') goto close;
  objName:
    if (r.lex_ != JsonReader::kLexQuote) r.InvalidToken();
    r.ScanStringBody();
    slot = &Intern(r.view_);
    r.expect_ = Expect::ObjColon;
    r.Advance();
    if (r.lex_ != ':') r.InvalidToken();
    r.expect_ = Expect::Value;
    r.Advance();
    goto value;

  objNext:
    if (r.lex_ == '}') goto close;
    if (r.lex_ != ',') r.InvalidToken();
    r.expect_ = Expect::ObjName;
    r.Advance();
    goto objName;

  arrNext:
    if (r.lex_ == ']') goto close;
    if (r.lex_ != ',') r.InvalidToken();
    r.expect_ = Expect::Value;
    r.Advance();
    goto value;

  arrFirst:
    if (r.lex_ == ']') goto close;
  value : {
    JTokenPtr v;
    JCollection* child = nullptr;
    switch (r.lex_) {
      case '[':
        child = new JArray();
        break;
      case '{':
        child = new JObject();
        break;
      case JsonReader::kLexQuote:
        r.ScanStringBody();
        v = JString::New(std::string(r.view_));
        break;
      case JsonReader::kLexNumber:
        r.ConvertNumber();
        v = Scalar();
        break;
      case JsonReader::kLexTrue:
      case JsonReader::kLexFalse:
        v = JBool::New(r.lex_ == JsonReader::kLexTrue);
        break;
      case JsonReader::kLexNull:
        v = JNull::New();
        break;
      default:
        r.InvalidToken();
    }
    if (child) v = JTokenPtr(child);
    const Frame& top = open[depth - 1];
    const bool inObject = top.object != 0;
    if (inObject)
      AddMember(top, *slot, std::move(v));
    else
      top.node->items_.push_back(std::move(v));
    if (child) {
      Push(child);
      if (child->kind_ == JToken::Kind::Object) {
        r.Open(Expect::ObjFirst);
        goto objFirst;
      }
      r.Open(Expect::ArrFirst);
      goto arrFirst;
    }
    r.AfterValue();
    if (inObject) goto objNext;
    goto arrNext;
  }

  close:
    Close();
    if (depth == 0) return root;
    if (open[depth - 1].object) goto objNext;
    goto arrNext;
  }

  // The innermost container closes; the reader moves on after it.
  void Close() {
    --depth;
    r.CloseContainer();
  }

  JsonReader& r;
  std::vector<Slot> slots;
  size_t used = 0;
  uint32_t objects = 0;
  int depth = 0;
  Frame open[kJsonMaxDepth + 1];
};

JTokenPtr JToken::Parse(std::string_view text) {
  JsonReader r(text);
  if (!r.Read()) return {};
  return JDomBuilder(r).Build();
}

}  // namespace xq::json
