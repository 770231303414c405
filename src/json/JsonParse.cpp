/*
 * Typed entry points over JToken::Parse: the Parse forms narrow the root to an object or an array,
 * and the OptParse forms replace exceptions with a fallback.
 */
#include "json/JToken.h"

namespace xq::json {

// JToken::Parse and the tree builder live with the reader (JsonReader.cpp),
// whose scanning they use directly.

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
  try {
    // Blank text yields an empty handle without throwing, so the caller gets that, not def.
    return Parse(text);
  } catch (...) {
    return def;
  }
}

JObjectPtr JObject::Parse(std::string_view text) {
  JTokenPtr t = JToken::Parse(text);
  // The text [1] gives an empty handle here, while malformed text still throws.
  if (!t || !t->IsObject()) return {};
  return StaticJCast<JObject>(t);
}

JObjectPtr JObject::OptParse(std::string_view text) {
  JObjectPtr o = OptParse(text, JObjectPtr());
  return o ? o : JObject::New();
}

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
  try {
    if (JObjectPtr o = Parse(text)) return o;
  } catch (...) {
  }
  return def;
}

JArrayPtr JArray::Parse(std::string_view text) {
  JTokenPtr t = JToken::Parse(text);
  if (!t || !t->IsArray()) return {};
  return StaticJCast<JArray>(t);
}

JArrayPtr JArray::OptParse(std::string_view text) {
  JArrayPtr a = OptParse(text, JArrayPtr());
  return a ? a : JArray::New();
}

JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
  try {
    // An object root such as {} gives an empty handle and falls through to def.
    if (JArrayPtr a = Parse(text)) return a;
  } catch (...) {
  }
  return def;
}

}  // namespace xq::json
