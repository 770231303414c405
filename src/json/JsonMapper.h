#pragma once

// Converts between JSON text and typed values without a node tree.
//
// A record type lists its members once, in the order they are written:
//
//   struct Prize {
//     int id = 0;
//     std::string name;
//     std::vector<int> tags;
//     int Total() const;
//     static auto JsonMembers() {
//       return std::make_tuple(JsonField("id", &Prize::id), JsonField("name", &Prize::name),
//                              JsonField("tags", &Prize::tags), JsonGetter("total",
//                              &Prize::Total));
//     }
//   };
//
// A member left out of the table is neither written nor read. A JsonGetter
// member is written; on reading its value is read and dropped.
//
// Supported values: bool, the integer types, float, double, char (one
// character of text), std::string, enums (their number), std::optional,
// std::unique_ptr and std::shared_ptr (null when empty), sequences
// (std::vector, std::list, std::deque: arrays), maps with text, integer or
// enum keys (objects), std::chrono::system_clock::time_point (text
// "MM/dd/yyyy HH:mm:ss", UTC) and record types as above. Custom exporters
// and importers registered at run time take part as described on each call.
//
// Every error throws JsonException (including reader errors).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace xq::json {

template <class T, class M>
struct JsonFieldDef {
  const char* name;
  M T::*ptr;
};
template <class T, class M>
constexpr JsonFieldDef<T, M> JsonField(const char* name, M T::*ptr) {
  return {name, ptr};
}

template <class T, class R>
struct JsonGetterDef {
  const char* name;
  R (T::*getter)() const;
};
template <class T, class R>
constexpr JsonGetterDef<T, R> JsonGetter(const char* name, R (T::*getter)() const) {
  return {name, getter};
}

namespace jmap {

template <class T>
inline constexpr bool kOptional = false;
template <class T>
inline constexpr bool kOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kSmartPtr = false;
template <class T>
inline constexpr bool kSmartPtr<std::unique_ptr<T>> = true;
template <class T>
inline constexpr bool kSmartPtr<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kNullable = kOptional<T> || kSmartPtr<T>;

template <class T>
concept Sequence = !std::is_same_v<T, std::string> && requires(T t, typename T::value_type v) {
  t.push_back(v);
  t.clear();
  t.begin();
  t.end();
}
&&!requires { typename T::key_type; };

template <class T>
concept Map = requires(T t, typename T::key_type k) {
  typename T::mapped_type;
  t[k];
  t.clear();
};

template <class T>
concept Record = requires {
  T::JsonMembers();
};

using TimePoint = std::chrono::system_clock::time_point;

template <class T>
inline constexpr bool kPlainScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, long long> || std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
inline constexpr bool kBaseExported =
    std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, uint16_t> || std::is_same_v<T, char> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long> ||
    std::is_same_v<T, TimePoint>;

// Readable name of a type for error messages.
std::string NameOf(const std::type_info& t);
template <class T>
std::string NameOf() {
  return NameOf(typeid(T));
}

// Run-time registries (thread-safe).
using ErasedExporter = std::function<void(const void*, JsonWriter&)>;
using ErasedImporter = std::function<void(const void*, void*)>;
void SetExporter(std::type_index t, ErasedExporter f);
const ErasedExporter* FindExporter(std::type_index t, ErasedExporter& holder);
void SetImporter(std::type_index json, std::type_index value, ErasedImporter f);
bool FindImporter(std::type_index json, std::type_index value, ErasedImporter& out);
void ClearExporters();
void ClearImporters();

inline constexpr int kMaxDepth = 100;

std::string FormatTime(TimePoint t);
std::optional<TimePoint> ParseTime(std::string_view s);
[[noreturn]] void ThrowDepth(const std::string& type);
[[noreturn]] void ThrowNull(const std::string& type);
[[noreturn]] void ThrowAssign(const std::string& valueText, const std::string& valueType,
                              const std::string& type);
[[noreturn]] void ThrowNotArray(const std::string& type);
[[noreturn]] void ThrowNoMember(const std::string& type, const std::string& member);
[[noreturn]] void ThrowOverflow(const std::string& valueText, const std::string& type);
[[noreturn]] void ThrowUnexpected();
[[noreturn]] void ThrowNoExporter(const std::string& type);
void SkipValue(JsonReader& r);
// A map key read from a member name: an integer, else a JsonException.
int64_t KeyNumber(std::string_view name, const std::string& keyType);

// --- writing

template <class T>
void WriteValue(const T& v, JsonWriter& w, int depth);

template <class K>
std::string KeyText(const K& k) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>)
    return std::string(std::string_view(k));
  else if constexpr (std::is_enum_v<K>)
    return std::to_string(static_cast<std::underlying_type_t<K>>(k));
  else if constexpr (std::is_integral_v<K>)
    return std::to_string(k);
  else
    static_assert(sizeof(K) == 0, "map keys must be text, integers or enums");
}

template <class T>
void WriteValue(const T& v, JsonWriter& w, int depth) {
  if (depth > kMaxDepth) ThrowDepth(NameOf<T>());
  if constexpr (kNullable<T>) {
    if (!v)
      w.WriteNull();
    else
      WriteValue(*v, w, depth);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    w.Write(std::string_view(v));
  } else if constexpr (std::is_same_v<T, const char*>) {
    w.Write(v);
  } else if constexpr (kPlainScalar<T>) {
    w.Write(v);
  } else if constexpr (Sequence<T>) {
    w.WriteArrayStart();
    for (const auto& e : v) WriteValue(e, w, depth + 1);
    w.WriteArrayEnd();
  } else if constexpr (Map<T>) {
    w.WriteObjectStart();
    for (const auto& [k, e] : v) {
      w.WritePropertyName(KeyText(k));
      WriteValue(e, w, depth + 1);
    }
    w.WriteObjectEnd();
  } else {
    ErasedExporter holder;
    if (const ErasedExporter* custom = FindExporter(typeid(T), holder)) {
      (*custom)(&v, w);
    } else if constexpr (kBaseExported<T>) {
      if constexpr (std::is_same_v<T, char>)
        w.Write(std::string_view(&v, 1));
      else if constexpr (std::is_same_v<T, TimePoint>)
        w.Write(FormatTime(v));
      else if constexpr (sizeof(T) <= 2)
        w.Write(static_cast<int32_t>(v));
      else
        w.Write(static_cast<uint64_t>(v));
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      if constexpr (sizeof(U) == 8 || std::is_same_v<U, uint32_t>)
        w.Write(static_cast<uint64_t>(v));
      else
        w.Write(static_cast<int32_t>(v));
    } else if constexpr (Record<T>) {
      w.WriteObjectStart();
      std::apply(
          [&](const auto&... m) {
            (
                [&] {
                  w.WritePropertyName(m.name);
                  if constexpr (requires { m.ptr; })
                    WriteValue(v.*(m.ptr), w, depth + 1);
                  else
                    WriteValue((v.*(m.getter))(), w, depth + 1);
                }(),
                ...);
          },
          T::JsonMembers());
      w.WriteObjectEnd();
    } else {
      // Only a custom exporter registered at run time can write this type.
      ThrowNoExporter(NameOf<T>());
    }
  }
}

// --- reading

enum class ReadStatus { Value, ArrayEnd };

template <class T>
ReadStatus ReadCurrent(JsonReader& r, T& out);

template <class V, class T>
bool ImportBase(const V& v, T& out, JsonReader& r) {
  if constexpr (std::is_same_v<V, int32_t>) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                         !std::is_same_v<T, char>) {
      if (!std::in_range<T>(v)) ThrowOverflow(std::to_string(v), NameOf<T>());
      out = static_cast<T>(v);
      return true;
    }
  } else if constexpr (std::is_same_v<V, int64_t>) {
    // Long to unsigned 64-bit reads back what the mapper writes for uint64_t.
    if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t> ||
                  std::is_same_v<T, unsigned long long>) {
      if (v < 0 || (sizeof(T) == 4 && v > int64_t{UINT32_MAX}))
        ThrowOverflow(std::to_string(v), NameOf<T>());
      out = static_cast<T>(v);
      return true;
    }
  } else if constexpr (std::is_same_v<V, float>) {
    // A decimal text comes as a float; a double target reads the text again
    // at full precision so that doubles round-trip.
    if constexpr (std::is_same_v<T, double>) {
      out = r.ExactDoubleValue();
      return true;
    }
  } else if constexpr (std::is_same_v<V, std::string>) {
    if constexpr (std::is_same_v<T, char>) {
      if (v.size() != 1) ThrowAssign(v, "std::string", "char");
      out = v[0];
      return true;
    } else if constexpr (std::is_same_v<T, TimePoint>) {
      auto t = ParseTime(v);
      if (!t) ThrowAssign(v, "std::string", NameOf<T>());
      out = *t;
      return true;
    }
  }
  return false;
}

template <class V>
std::string ValueText(const V& v) {
  if constexpr (std::is_same_v<V, std::string>)
    return v;
  else if constexpr (std::is_same_v<V, bool>)
    return v ? "True" : "False";
  else if constexpr (std::is_floating_point_v<V>)
    return JToken::Create(v)->ToString();
  else
    return std::to_string(v);
}

template <class V, class T>
void Assign(JsonReader& r, const V& v, T& out) {
  if constexpr (std::is_same_v<V, T>) {
    out = v;
    return;
  } else {
    ErasedImporter custom;
    if (FindImporter(typeid(V), typeid(T), custom)) {
      custom(&v, &out);
      return;
    }
    if (ImportBase(v, out, r)) return;
    if constexpr (std::is_enum_v<T> && (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ||
                                        std::is_same_v<V, uint64_t>)) {
      out = static_cast<T>(v);
      return;
    } else if constexpr (std::is_class_v<T> && std::is_convertible_v<const V&, T>) {
      out = v;
      return;
    }
    ThrowAssign(ValueText(v), NameOf<V>(), NameOf<T>());
  }
}

template <class T>
void ReadScalar(JsonReader& r, T& out) {
  switch (r.Token()) {
    case JsonToken::Int:
      Assign(r, r.IntValue(), out);
      break;
    case JsonToken::Long:
      if (r.IsUnsigned())
        Assign(r, r.UnsignedValue(), out);
      else
        Assign(r, r.LongValue(), out);
      break;
    case JsonToken::Float:
      Assign(r, r.FloatValue(), out);
      break;
    case JsonToken::Double:
      Assign(r, r.DoubleValue(), out);
      break;
    case JsonToken::String:
      Assign(r, r.StringValue(), out);
      break;
    case JsonToken::Boolean:
      Assign(r, r.BoolValue(), out);
      break;
    default:
      ThrowUnexpected();
  }
}

template <class T>
void ReadObject(JsonReader& r, T& out) {
  if constexpr (Map<T>) {
    using K = typename T::key_type;
    out.clear();
    while (r.Read() && r.Token() == JsonToken::PropertyName) {
      std::string name = r.StringValue();
      K key{};
      if constexpr (std::is_convertible_v<std::string, K>) {
        key = name;
      } else {
        key = static_cast<K>(KeyNumber(name, NameOf<K>()));
      }
      typename T::mapped_type value{};
      if (!r.Read()) ThrowUnexpected();
      ReadCurrent(r, value);
      out[key] = std::move(value);
    }
  } else {
    while (r.Read() && r.Token() == JsonToken::PropertyName) {
      std::string name = r.StringValue();
      bool found = false;
      if constexpr (Record<T>) {
        std::apply(
            [&](const auto&... m) {
              (
                  [&] {
                    if (found || name != m.name) return;
                    found = true;
                    if (!r.Read()) ThrowUnexpected();
                    if constexpr (requires { m.ptr; }) {
                      ReadCurrent(r, out.*(m.ptr));
                    } else {
                      std::remove_cvref_t<decltype((out.*(m.getter))())> dropped{};
                      ReadCurrent(r, dropped);
                    }
                  }(),
                  ...);
            },
            T::JsonMembers());
      }
      if (found) continue;
      if (!r.SkipNonMembers()) ThrowNoMember(NameOf<T>(), name);
      if (!r.Read()) ThrowUnexpected();
      SkipValue(r);
    }
  }
}

template <class T>
ReadStatus ReadCurrent(JsonReader& r, T& out) {
  const JsonToken t = r.Token();
  if (t == JsonToken::ArrayEnd) return ReadStatus::ArrayEnd;
  if (t == JsonToken::Null) {
    if constexpr (kNullable<T>) {
      out = T{};
      return ReadStatus::Value;
    } else {
      ThrowNull(NameOf<T>());
    }
  }
  if constexpr (kOptional<T>) {
    typename T::value_type inner{};
    ReadCurrent(r, inner);
    out = std::move(inner);
  } else if constexpr (kSmartPtr<T>) {
    auto inner = std::make_unique<typename T::element_type>();
    ReadCurrent(r, *inner);
    out = std::move(inner);
  } else if (t == JsonToken::ArrayStart) {
    if constexpr (Sequence<T>) {
      out.clear();
      while (r.Read()) {
        typename T::value_type e{};
        if (ReadCurrent(r, e) == ReadStatus::ArrayEnd) break;
        out.push_back(std::move(e));
      }
    } else {
      ThrowNotArray(NameOf<T>());
    }
  } else if (t == JsonToken::ObjectStart) {
    ReadObject(r, out);
  } else {
    ReadScalar(r, out);
  }
  return ReadStatus::Value;
}

}  // namespace jmap

class JsonMapper {
 public:
  // The value as JSON text (compact, or indented with pretty).
  template <class T>
  static std::string ToJson(const T& value, bool pretty = false) {
    if constexpr (jmap::kNullable<T> || std::is_pointer_v<T>) {
      if (!value) throw JsonException("Value cannot be null. (Parameter 'obj')");
    }
    JsonWriter w;
    w.SetPrettyPrint(pretty);
    jmap::WriteValue(value, w, 0);
    return w.TakeString();
  }
  template <class T>
  static void ToJson(const T& value, JsonWriter& writer) {
    jmap::WriteValue(value, writer, 0);
  }

  // The value of type T the text holds, or nullopt when it holds none.
  template <class T>
  static std::optional<T> ToObject(std::string_view text) {
    JsonReader r(text);
    return ToObject<T>(r);
  }
  template <class T>
  static std::optional<T> ToObject(std::istream& in) {
    JsonReader r(in);
    return ToObject<T>(r);
  }
  template <class T>
  static std::optional<T> ToObject(JsonReader& reader) {
    if (!reader.Read()) return std::nullopt;
    T value{};
    if (jmap::ReadCurrent(reader, value) == jmap::ReadStatus::ArrayEnd) return std::nullopt;
    return value;
  }

  // Custom exporter for values of type T (replaces an earlier one); consulted
  // for every type except text, bool, int32/int64, float, double, sequences
  // and maps, which are always written directly.
  template <class T>
  static void RegisterExporter(std::function<void(const T&, JsonWriter&)> f) {
    jmap::SetExporter(typeid(T), [f = std::move(f)](const void* v, JsonWriter& w) {
      f(*static_cast<const T*>(v), w);
    });
  }
  // Custom importer from a read value of type TJson (int32_t, int64_t,
  // uint64_t, float, double, std::string or bool) to TValue.
  template <class TJson, class TValue>
  static void RegisterImporter(std::function<TValue(const TJson&)> f) {
    jmap::SetImporter(typeid(TJson), typeid(TValue), [f = std::move(f)](const void* in, void* out) {
      *static_cast<TValue*>(out) = f(*static_cast<const TJson*>(in));
    });
  }
  static void UnregisterExporters() { jmap::ClearExporters(); }
  static void UnregisterImporters() { jmap::ClearImporters(); }
};

}  // namespace xq::json
