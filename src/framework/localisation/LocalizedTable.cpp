#include <exception>

#include "framework/localisation/LocalizedDict.h"
#include "json/JsonReader.h"

namespace xq::framework {
using json::JsonReader;
using json::JsonToken;

namespace {

std::string ScalarText(const JsonReader& r) {
  switch (r.Token()) {
    case JsonToken::String:
      return r.StringValue();
    case JsonToken::Int:
    case JsonToken::Long:
      return r.IsUnsigned() ? std::to_string(r.UnsignedValue()) : std::to_string(r.LongValue());
    case JsonToken::Float:
    case JsonToken::Double:
      return FormatArg(r.DoubleValue()).text();
    case JsonToken::Boolean:
      return r.BoolValue() ? "True" : "False";
    default:
      return {};
  }
}

}  // namespace

// The pull reader keeps the members in document order, so that of two equal
// keys in one table the later wins, as it does across tables.
bool LocalizedDict::ParseTable(std::string_view json,
                               std::vector<std::pair<std::string, std::string>>& out,
                               std::string& error) {
  out.clear();
  try {
    JsonReader r(json);
    if (!r.Read() || r.Token() != JsonToken::ObjectStart) {
      error = "the table is not a JSON object";
      return false;
    }
    std::string key;
    int skipDepth = 0;  // inside a nested value, which is no text
    while (r.Read()) {
      JsonToken t = r.Token();
      if (skipDepth > 0) {
        if (t == JsonToken::ObjectStart || t == JsonToken::ArrayStart) skipDepth++;
        if (t == JsonToken::ObjectEnd || t == JsonToken::ArrayEnd) skipDepth--;
        continue;
      }
      if (t == JsonToken::ObjectEnd) return true;
      if (t == JsonToken::PropertyName) {
        key = r.StringValue();
        continue;
      }
      if (t == JsonToken::ObjectStart || t == JsonToken::ArrayStart) {
        skipDepth = 1;
        continue;
      }
      out.emplace_back(key, ScalarText(r));
    }
    error = "the table ends early";
    return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace xq::framework
