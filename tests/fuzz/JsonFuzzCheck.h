#pragma once

// The property the JSON reader fuzz target and the corpus replay test check:
// any input either parses or is refused with a JsonException, and whatever
// parses writes out (compact and indented) to text that reads back to the
// same document as the original: same shape, member names, kinds and values
// (numbers as the writer shows them).

#include <string>
#include <string_view>

#include "json/Json.h"

namespace xq::fuzz {
using json::JCollection;
using json::JsonException;
using json::JsonWriter;
using json::JToken;
using json::JTokenPtr;

// A scalar as the writer puts it in a document.
inline std::string Written(const JToken& scalar) {
  json::JArrayPtr a = json::JArray::New();
  a->Add(scalar.Copy());
  return a->ToString();
}

// Whether a re-read document is the original one; a difference is described in *why.
inline bool SameDocument(const JToken& a, const JToken& b, std::string* why, int depth = 0) {
  if (a.Type() != b.Type()) {
    *why = std::string("kind ") + JTypeName(a.Type()) + " read back as " + JTypeName(b.Type());
    return false;
  }
  if (!a.IsObject() && !a.IsArray()) {
    // Numbers: the same text, or the same value (-0 reads back as 0). Texts:
    // the same written form (bytes that are not UTF-8 are written as U+FFFD).
    if (a.IsNumber() && (a.ToString() == b.ToString() || a.OptDouble(1) == b.OptDouble(2)))
      return true;
    if (!a.IsNumber() && a.ToString() == b.ToString()) return true;
    if (a.IsString() && Written(a) == Written(b)) return true;
    *why = "value " + a.ToString() + " read back as " + b.ToString();
    return false;
  }
  if (a.Count() != b.Count() || depth > json::kJsonMaxDepth) {
    *why = "container of " + std::to_string(a.Count()) + " read back with " +
           std::to_string(b.Count());
    return false;
  }
  const auto& ca = static_cast<const JCollection&>(a);
  const auto& cb = static_cast<const JCollection&>(b);
  auto ib = cb.begin();
  for (const JTokenPtr& x : ca) {
    const JTokenPtr& y = *ib++;
    if (a.IsObject() && x->Name() != y->Name()) {
      *why = "member " + x->Name() + " read back as " + y->Name();
      return false;
    }
    if (!SameDocument(*x, *y, why, depth + 1)) return false;
  }
  return true;
}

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
    std::string why;
    if (!SameDocument(*doc, *again, &why))
      return "compact text lost a value (" + why + "): " + compact;
    if (!SameDocument(*doc, *againPretty, &why))
      return "indented text lost a value (" + why + "): " + compact;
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
