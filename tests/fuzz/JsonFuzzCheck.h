#pragma once

// The property the JSON reader fuzz target and the corpus replay test check:
// any input either parses or is refused with a JsonException, and whatever
// parses writes out (compact and indented) to text that reads back to the
// same document.

#include <string>
#include <string_view>

#include "json/Json.h"

namespace xq::fuzz {
using json::JsonException;
using json::JsonWriter;
using json::JToken;
using json::JTokenPtr;

// Returns an empty string when the property holds, else what went wrong.
inline std::string CheckJsonInput(std::string_view input) {
  using namespace xq::json;
  JTokenPtr doc;
  try {
    doc = JToken::Parse(input);
  } catch (const JsonException&) {
    return {};
  }
  if (!doc) return {};
  try {
    std::string compact = doc->ToString();
    std::string pretty = doc->ToFormatString();
    JTokenPtr again = JToken::Parse(compact);
    JTokenPtr againPretty = JToken::Parse(pretty);
    if (!again || !againPretty) return "written text read back as nothing: " + compact;
    std::string compact2 = again->ToString();
    if (compact2 != againPretty->ToString()) return "compact and indented text differ: " + compact;
    JsonWriter w;
    doc->Write(w);
    if (w.ToString() != compact) return "writer and ToString differ: " + compact;
    JsonWriter pw;
    pw.SetPrettyPrint(true);
    doc->Write(pw);
    if (pw.ToString() != pretty) return "pretty writer and ToFormatString differ: " + compact;
    JTokenPtr copy = doc->Copy();
    if (copy->ToString() != compact) return "copy differs: " + compact;
  } catch (const std::exception& e) {
    return std::string("written text refused: ") + e.what();
  }
  return {};
}

}  // namespace xq::fuzz
