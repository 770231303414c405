#pragma once

#include <string>
#include <vector>

#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {

// A character test written like a one-character regular expression: "\p{Cs}"
// (surrogates: on UTF-8 text every code point a UTF-16 string would store as
// a surrogate pair, plus lone surrogates), a class of characters and ranges
// "[\u2702-\u27B0a-z]", or one literal character. Patterns are tested on code
// points, because std::regex cannot express code-point ranges on UTF-8.
class CharPattern {
 public:
  // false (nothing set) when the text is not one of the forms above.
  bool Parse(const std::string& pattern);
  bool Matches(char32_t c) const;

 private:
  bool surrogates_ = false;
  bool negated_ = false;
  std::vector<std::pair<char32_t, char32_t>> ranges_;
};

// Refuses typed characters that match any of its patterns (emoji by
// default), and copies the field's text into two labels.
class InputDelEmoji final : public runtime::ComponentOf<InputDelEmoji> {
 public:
  static constexpr const char* kTypeName = "InputDelEmoji";

  std::vector<std::string> patterns;
  runtime::Ref<runtime::InputField> input;
  runtime::Ref<runtime::Text> tex;   // the text at the end of an edit
  runtime::Ref<runtime::Text> tex1;  // the text after every change
  std::string lastStr;

  InputDelEmoji();
  InputDelEmoji(const InputDelEmoji& o);

  // Adds a pattern; one that cannot be read is logged and ignored.
  void AddPatterns(const std::string& pattern);
  void ClearPatterns(const std::string& = {});
  // Whether a typed character is refused.
  bool Rejects(char32_t c) const;

  void Fields(runtime::FieldVisitor& v) override;
  void OnFieldsLoaded() override { Compile(); }

 protected:
  void Awake() override;

 private:
  void Compile();
  std::vector<CharPattern> compiled_;
};

}  // namespace xq::framework
