/*
 * Filters typed characters against small patterns and mirrors the field's text into labels.
 * Compile turns the pattern strings into CharPattern objects, Rejects tests a code point against
 * them, and Awake hooks that test and the label updates to the input field.
 */
#include "framework/ui/InputDelEmoji.h"

#include "base/TextUtil.h"
#include "runtime/core/Log.h"

namespace xq::framework {

namespace {

// Reads one character of a pattern at i: "\uXXXX", "\\x" or a UTF-8 sequence.
bool ReadChar(const std::string& s, size_t& i, char32_t& out) {
  if (i >= s.size()) return false;
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == '\\') {
    if (i + 1 >= s.size()) return false;
    if (s[i + 1] == 'u') {
      if (i + 6 > s.size()) return false;
      char32_t v = 0;
      // Builds the value digit by digit: for 2702 it goes 0x2, 0x27, 0x270, 0x2702.
      for (size_t k = i + 2; k < i + 6; k++) {
        char h = s[k];
        int d = h >= '0' && h <= '9'   ? h - '0'
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<char32_t>(d);
      }
      out = v;
      i += 6;
      return true;
    }
    // Any other escaped character stands for itself, which lets a class contain a literal "]" or
    // "-".
    out = static_cast<unsigned char>(s[i + 1]);
    i += 2;
    return true;
  }
  return base::Utf8Decode(s, i, out);
}

}  // namespace

bool CharPattern::Parse(const std::string& p) {
  *this = CharPattern();
  if (p == "\\p{Cs}") {
    surrogates_ = true;
    return true;
  }
  if (!p.empty() && p.front() == '[') {
    if (p.size() < 3 || p.back() != ']') return false;
    size_t i = 1, end = p.size() - 1;
    if (i < end && p[i] == '^') {
      negated_ = true;
      i++;
    }
    while (i < end) {
      char32_t lo = 0, hi = 0;
      // Reading past the end means an escape swallowed the closing bracket, as in "[a\]", so the
      // pattern is refused and reset.
      if (!ReadChar(p, i, lo) || i > end) return *this = CharPattern(), false;
      hi = lo;
      // A "-" just before the bracket is no range: "[a-]" holds "a" and "-".
      if (i + 1 < end && p[i] == '-') {
        i++;
        if (!ReadChar(p, i, hi) || i > end || hi < lo) return *this = CharPattern(), false;
      }
      ranges_.emplace_back(lo, hi);
    }
    if (ranges_.empty()) return *this = CharPattern(), false;
    return true;
  }
  size_t i = 0;
  char32_t c = 0;
  if (!ReadChar(p, i, c) || i != p.size()) return false;
  ranges_.emplace_back(c, c);
  return true;
}

bool CharPattern::Matches(char32_t c) const {
  // U+1F600 matches here, but U+2702 lies below 0x10000 and needs a range pattern.
  if (surrogates_) return c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF);
  if (ranges_.empty()) return false;
  bool in = false;
  for (auto [lo, hi] : ranges_)
    if (c >= lo && c <= hi) in = true;
  return in != negated_;
}

InputDelEmoji::InputDelEmoji() {
  patterns = {"\\p{Cs}", "[\\u2702-\\u27B0]"};
  Compile();
}

InputDelEmoji::InputDelEmoji(const InputDelEmoji& o) : ComponentOf(o), lastStr(o.lastStr) {
  Compile();
}

// Drops unreadable patterns from the list too, so both lists stay in step and a bad pattern is
// logged once.
void InputDelEmoji::Compile() {
  compiled_.clear();
  std::vector<std::string> kept;
  for (const auto& p : patterns) {
    CharPattern c;
    if (!c.Parse(p)) {
      runtime::Log::Error("[UI] input filter pattern not understood: " + p);
      continue;
    }
    compiled_.push_back(c);
    kept.push_back(p);
  }
  patterns = std::move(kept);
}

void InputDelEmoji::AddPatterns(const std::string& pattern) {
  patterns.push_back(pattern);
  Compile();
}

void InputDelEmoji::ClearPatterns(const std::string&) {
  patterns.clear();
  compiled_.clear();
}

// With no patterns left, every character is accepted.
bool InputDelEmoji::Rejects(char32_t c) const {
  for (const auto& p : compiled_)
    if (p.Matches(c)) return true;
  return false;
}

void InputDelEmoji::Awake() {
  if (!input) input = runtime::Ref<runtime::InputField>(GetComponent<runtime::InputField>());
  if (!input) return;
  runtime::Ref<InputDelEmoji> self(this);
  // Returning 0 refuses the character. The validator takes no token, so it checks a Ref to this
  // component instead.
  input->onValidateInput = [self](const std::string&, int, char32_t added) -> char32_t {
    return self && self->Rejects(added) ? 0 : added;
  };
  input->onEndEdit.AddListener(
      [this](const std::string& text) {
        lastStr = text;
        if (tex) tex->SetText(text);
      },
      Token());
  input->onValueChanged.AddListener(
      [this](const std::string& text) {
        if (tex1) tex1->SetText(text);
      },
      Token());
}

void InputDelEmoji::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Strings("patterns", patterns);
  v.Reference("input", runtime::SlotFor(input));
  v.Reference("tex", runtime::SlotFor(tex));
  v.Reference("tex1", runtime::SlotFor(tex1));
}

}  // namespace xq::framework
