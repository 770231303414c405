#include "json/JToken.h"
#include "json/JsonReader.h"

namespace xq::json {

// Builds nodes from reader tokens with an explicit stack, so nesting depth
// costs heap, not call stack (the reader itself caps it).
struct JDomBuilder {
  // The node for the current scalar token; an empty handle for tokens that
  // are not values.
  static JTokenPtr Scalar(JsonReader& r) {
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
        return JString::New(r.TakeString());
      case JsonToken::Boolean:
        return JBool::New(r.BoolValue());
      case JsonToken::Null:
        return JNull::New();
      default:
        return {};
    }
  }

  static JTokenPtr Container(JsonToken t) {
    if (t == JsonToken::ObjectStart) return JObject::New();
    if (t == JsonToken::ArrayStart) return JArray::New();
    return {};
  }

  struct Frame {
    JToken* node;
    size_t start;  // first child's position in the scratch stack
  };

  // Children of the open containers wait on one scratch stack and move into
  // their container, sized once, when it closes.
  static JTokenPtr Build(JsonReader& r) {
    JTokenPtr root = Container(r.token_);
    if (!root) return Scalar(r);
    std::vector<Frame> open{{root.get(), 0}};
    std::vector<JTokenPtr> values;
    std::vector<std::string> names;
    values.reserve(64);
    names.reserve(64);
    while (!open.empty()) {
      if (!r.Read()) {
        while (!open.empty()) Close(open, values, names);
        break;
      }
      Frame& top = open.back();
      JsonToken t = r.token_;
      const bool inObject = top.node->kind_ == JToken::Kind::Object;
      if (t == JsonToken::ObjectEnd || t == JsonToken::ArrayEnd) {
        Close(open, values, names);
        continue;
      }
      if (inObject) {
        if (t != JsonToken::PropertyName) continue;
        names.push_back(r.TakeString());
        if (!r.Read()) {
          names.pop_back();
          while (!open.empty()) Close(open, values, names);
          break;
        }
        t = r.token_;
      } else {
        names.emplace_back();
      }
      JTokenPtr value = Container(t);
      JToken* child = value.get();
      if (!value) value = Scalar(r);
      if (!value) {
        names.pop_back();
        Close(open, values, names);
        continue;
      }
      values.push_back(std::move(value));
      if (child) open.push_back({child, values.size()});
    }
    return root;
  }

  static void Close(std::vector<Frame>& open, std::vector<JTokenPtr>& values,
                    std::vector<std::string>& names) {
    const Frame f = open.back();
    open.pop_back();
    const size_t n = values.size() - f.start;
    if (f.node->kind_ == JToken::Kind::Array) {
      auto& arr = static_cast<JArray&>(*f.node);
      arr.items_.reserve(n);
      for (size_t i = f.start; i < values.size(); ++i) arr.items_.push_back(std::move(values[i]));
    } else {
      auto& obj = static_cast<JObject&>(*f.node);
      obj.items_.reserve(n);
      obj.keys_.reserve(n);
      for (size_t i = f.start; i < values.size(); ++i) {
        // A repeated name keeps the first position and takes the last value.
        int at = n > 1 ? obj.IndexOf(names[i]) : -1;
        if (at >= 0) {
          values[i]->SetName(std::move(names[i]));
          obj.items_[static_cast<size_t>(at)] = std::move(values[i]);
        } else {
          obj.AppendNew(JNameRef(std::move(names[i])), std::move(values[i]));
        }
      }
    }
    values.resize(f.start);
    names.resize(f.start);
  }
};

JTokenPtr JToken::Parse(std::string_view text) {
  JsonReader r(text);
  if (!r.Read()) return {};
  return JDomBuilder::Build(r);
}

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
  try {
    return Parse(text);
  } catch (...) {
    return def;
  }
}

JObjectPtr JObject::Parse(std::string_view text) {
  JTokenPtr t = JToken::Parse(text);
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
    if (JArrayPtr a = Parse(text)) return a;
  } catch (...) {
  }
  return def;
}

}  // namespace xq::json
