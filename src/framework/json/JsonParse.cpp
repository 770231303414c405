/*
 * Builds the document tree from the reader's token stream and offers the Parse and OptParse entry
 * points. Parse reads the first token and hands over to the builder, which returns a scalar at
 * once or fills containers until the outermost one closes. The typed versions for objects and
 * arrays add a check of the root's kind, and the OptParse forms replace exceptions with a default.
 */
#include "framework/json/JToken.h"
#include "framework/json/JsonReader.h"

namespace xq::framework {

// Builds nodes from reader tokens with an explicit stack, so nesting depth
// costs heap, not call stack (the reader itself caps it).
struct JDomBuilder {
  // The node for the current scalar token; an empty handle for tokens that
  // are not values.
  static JTokenPtr Scalar(JsonReader& r) {
    switch (r.token_) {
      case JsonToken::Int: return JInt::New(r.IntValue());
      case JsonToken::Long:
        // JLong holds a signed value, so a number the reader flags as unsigned is refused rather
        // than wrapped to a negative one.
        if (r.IsUnsigned())
          throw JInvalidCastException("Can not cast from unsigned 64-bit integer " +
                                      std::to_string(r.UnsignedValue()) + " to a signed 64-bit integer");
        return JLong::New(r.LongValue());
      case JsonToken::Float: return JFloat::New(r.FloatValue());
      case JsonToken::Double: return JDouble::New(r.DoubleValue());
      case JsonToken::String: return JString::New(r.TakeString());
      case JsonToken::Boolean: return JBool::New(r.BoolValue());
      case JsonToken::Null: return JNull::New();
      default: return {};
    }
  }

  static JTokenPtr Container(JsonToken t) {
    if (t == JsonToken::ObjectStart) return JObject::New();
    if (t == JsonToken::ArrayStart) return JArray::New();
    return {};
  }

  static JTokenPtr Build(JsonReader& r) {
    JTokenPtr root = Container(r.token_);
    if (!root) return Scalar(r);
    // The raw pointers stay valid because root owns the outermost node and each nested node is
    // owned by its parent's items; growth of those vectors moves handles, not nodes.
    std::vector<JToken*> open{root.get()};
    std::string name;
    while (!open.empty()) {
      if (!r.Read()) break;
      JToken* top = open.back();
      JsonToken t = r.token_;
      JTokenPtr value;
      if (top->kind_ == JToken::Kind::Object) {
        if (t == JsonToken::ObjectEnd) {
          open.pop_back();
          continue;
        }
        if (t != JsonToken::PropertyName) continue;
        // The name must be taken before the next Read, which replaces the current token with the
        // value's.
        name = r.TakeString();
        if (!r.Read()) break;
        t = r.token_;
        value = Container(t);
        // Taken before value is moved into the parent. It stays null for a scalar, so only
        // containers are pushed on the stack.
        JToken* child = value.get();
        if (!value) value = Scalar(r);
        // A token that is no value in this place closes the current container instead of storing
        // an empty handle.
        if (!value) {
          open.pop_back();
          continue;
        }
        auto& obj = static_cast<JObject&>(*top);
        int i = obj.IndexOf(name);
        // For a repeated name the last value wins but keeps the first one's position:
        // {"a":1,"b":2,"a":3} gives a = 3, then b = 2.
        if (i >= 0) {
          value->SetName(name);
          obj.items_[static_cast<size_t>(i)] = std::move(value);
        } else {
          obj.AppendNew(std::move(name), std::move(value));
        }
        if (child) open.push_back(child);
      } else {
        if (t == JsonToken::ArrayEnd) {
          open.pop_back();
          continue;
        }
        value = Container(t);
        JToken* child = value.get();
        if (!value) value = Scalar(r);
        if (!value) {
          open.pop_back();
          continue;
        }
        static_cast<JArray&>(*top).items_.push_back(std::move(value));
        if (child) open.push_back(child);
      }
    }
    return root;
  }
};

JTokenPtr JToken::Parse(std::string_view text) {
  JsonReader r(text);
  if (!r.Read()) return {};
  return JDomBuilder::Build(r);
}

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
  try {
    // The default is used only when parsing throws; if the reader yields no token, the result is
    // an empty handle, not def.
    return Parse(text);
  } catch (...) {
    return def;
  }
}

JObjectPtr JObject::Parse(std::string_view text) {
  JTokenPtr t = JToken::Parse(text);
  // A root of another kind gives an empty handle rather than an exception, so callers must test
  // the result.
  if (!t || !t->IsObject()) return {};
  return StaticJCast<JObject>(t);
}

JObjectPtr JObject::OptParse(std::string_view text) {
  JObjectPtr o = OptParse(text, JObjectPtr());
  // The empty default passed above marks failure, so a new object is created only when needed and
  // the caller never gets an empty handle.
  return o ? o : JObject::New();
}

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
  try {
    // Both an exception and a root that is not an object end at the default.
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
    // As for objects, an empty handle from Parse falls through to def.
    if (JArrayPtr a = Parse(text)) return a;
  } catch (...) {
  }
  return def;
}

}  // namespace xq::framework
