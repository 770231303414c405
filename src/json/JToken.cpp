/*
 * Implements access, editing, comparison, text output, copying and merging for the JSON nodes.
 * Methods switch on the node's kind and then cast statically. Reads come in three families: As
 * throws on a wrong kind, Get gives an empty result, and Opt gives a default and mostly parses
 * strings too. A missing object member is a None node, so chained lookups end in one of these
 * reads. Recursive work carries a depth capped by kJsonMaxDepth, while freeing avoids recursion
 * through a queue per thread.
 */
#include "json/JToken.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "json/JsonReader.h"
#include "json/JsonWriter.h"
#include "json/NumberText.h"

namespace xq::json {

struct JTextOut;

// Helpers that need the private parts of several node classes.
struct JTreeOps {
  using Kind = JToken::Kind;
  // These casts are unchecked: the caller must have tested kind_ first, or the node is read as the
  // wrong class.
  static int32_t Int(const JToken& t) { return static_cast<const JInt&>(t).value(); }
  static int64_t Long(const JToken& t) { return static_cast<const JLong&>(t).value(); }
  static float Float(const JToken& t) { return static_cast<const JFloat&>(t).value(); }
  static double Double(const JToken& t) { return static_cast<const JDouble&>(t).value(); }
  static bool Bool(const JToken& t) { return static_cast<const JBool&>(t).value(); }
  static const std::string& Str(const JToken& t) { return static_cast<const JString&>(t).value(); }

  // In these functions depth counts the containers around the node. A root passes 0, and a
  // container met at kJsonMaxDepth throws.
  static JTokenPtr CopyNode(const JToken& t, int depth);
  static void WriteTree(std::string& out, const JToken& t, bool pretty, int depth);
  template <bool Pretty>
  static void WriteContainer(JTextOut& o, const JCollection& c, int depth);
  template <bool Pretty, bool Object>
  static void WriteItems(JTextOut& o, const JCollection& c, int depth);
  static void MergeObject(JObject& into, const JObject& from, int depth);
  static void MergeArray(JArray& into, const JArray& from, int depth);
};

namespace {

[[noreturn]] void ThrowTooDeep() {
  throw JsonException("Nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
}

// Reads an array index from a member name: optional sign, digits, white space.
std::optional<int> ParseIndex(std::string_view name) {
  // The text is parsed in 64 bits and the range tested before narrowing, so "3000000000" is
  // refused rather than wrapped to a negative index.
  auto v = jnum::ParseIntegerText(name);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<int>(*v);
}

[[noreturn]] void ThrowIndex(int index, int count, const std::string& name) {
  throw JIndexOutOfRangeException("Index " + std::to_string(index) +
                                  " out of array range! (count=" + std::to_string(count) +
                                  ",name=\"" + name + "\")");
}

}  // namespace

const char* JTypeName(JType t) {
  switch (t) {
    case JType::None:
      return "None";
    case JType::Null:
      return "Null";
    case JType::Bool:
      return "Bool";
    case JType::Number:
      return "Number";
    case JType::String:
      return "String";
    case JType::Object:
      return "Object";
    case JType::Array:
      return "Array";
  }
  return "Unknown";
}

std::string jdetail::TypeName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If demangling
  // fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}

// Never returns. Callers rely on that and end without a return statement after it.
void JToken::ThrowInvalid(const char* operation) const {
  throw JInvalidTypeException(std::string("Try to do ") + operation + "() on " + JTypeName(Type()) +
                              " token! (name=\"" + Name() + "\")");
}

void JToken::ThrowCannotCast(const char* typeName) {
  throw JInvalidTypeException(std::string("Can not cast from ") + typeName +
                              " to xq::json::JToken!");
}

// Releasing the last handle of a container would otherwise recurse once per
// level. While one destruction runs, containers that die inside it are queued
// (linked through the containers themselves) and deleted by the outermost
// call, so the stack depth stays constant. The queue head is a plain pointer,
// usable even while the thread's or the program's destructors run.
void JToken::Destroy(const JToken* t) noexcept {
  // Leaves are deleted through their final class: no virtual call per node.
  switch (t->kind_) {
    case Kind::None:
      delete static_cast<const JNone*>(t);
      return;
    case Kind::Null:
      delete static_cast<const JNull*>(t);
      return;
    case Kind::Bool:
      delete static_cast<const JBool*>(t);
      return;
    case Kind::Int:
      delete static_cast<const JInt*>(t);
      return;
    case Kind::Long:
      delete static_cast<const JLong*>(t);
      return;
    case Kind::Float:
      delete static_cast<const JFloat*>(t);
      return;
    case Kind::Double:
      delete static_cast<const JDouble*>(t);
      return;
    case Kind::String:
      delete static_cast<const JString*>(t);
      return;
    case Kind::Object:
    case Kind::Array:
      break;
  }
  thread_local JCollection* queue = nullptr;
  thread_local bool active = false;
  auto* c = const_cast<JCollection*>(static_cast<const JCollection*>(t));
  // Reached when a container dies inside the destruction of another on this thread. It is linked
  // through its own field, so queuing allocates nothing and cannot fail in this noexcept function.
  if (active) {
    c->next_dead_ = queue;
    queue = c;
    return;
  }
  auto drop = [](JCollection* x) {
    if (x->kind_ == Kind::Object)
      delete static_cast<JObject*>(x);
    else
      delete static_cast<JArray*>(x);
  };
  // Set before the first drop, whose destructor releases the children and so comes back into this
  // function. For [[[]]] the outer array is deleted and queues the middle one; the loop deletes
  // that, which queues the inner one.
  active = true;
  drop(c);
  while (queue) {
    JCollection* q = queue;
    // The head moves on before q is deleted: the link dies with q, and its destructor may push
    // more containers.
    queue = q->next_dead_;
    drop(q);
  }
  // Left true, later containers would be queued with no loop to delete them.
  active = false;
}

// --- indexers

JTokenPtr JToken::Item(std::string_view name) const {
  if (kind_ == Kind::Object) {
    const auto& o = static_cast<const JObject&>(*this);
    int i = o.IndexOf(name);
    if (i >= 0) return o.items_[static_cast<size_t>(i)];
    // The None node takes the asked name and is not added to the object, so Item("x")->GetInt() on
    // a missing member is valid and gives nullopt.
    return JNone::New(name);
  }
  if (kind_ == Kind::Array) {
    // An array accepts an index as text: "2" reads element 2. Text that is no integer throws the
    // invalid type error, and an index out of range throws in the overload below.
    auto idx = ParseIndex(name);
    if (!idx) ThrowInvalid("Get[string]");
    return Item(*idx);
  }
  ThrowInvalid("Get[string]");
}

JTokenPtr JToken::Item(int index) const {
  if (kind_ == Kind::Array) {
    const auto& a = static_cast<const JArray&>(*this);
    // Unlike a missing member, a bad index is an error and gives no None node.
    if (index < 0 || index >= a.Count()) ThrowIndex(index, a.Count(), Name());
    return a.items_[static_cast<size_t>(index)];
  }
  // On an object the index is looked up as a member name, so 3 finds "3".
  if (kind_ == Kind::Object) return Item(std::to_string(index));
  ThrowInvalid("Get[int]");
}

void JToken::SetItem(std::string_view name, JTokenPtr value) {
  if (kind_ == Kind::Object) {
    static_cast<JObject&>(*this).Put(name, std::move(value));
    return;
  }
  if (kind_ == Kind::Array) {
    auto idx = ParseIndex(name);
    if (!idx) ThrowInvalid("Set[string]");
    SetItem(*idx, std::move(value));
    return;
  }
  ThrowInvalid("Set[string]");
}

void JToken::SetItem(int index, JTokenPtr value) {
  if (kind_ == Kind::Array) {
    auto& a = static_cast<JArray&>(*this);
    // Replaces existing elements only; an index equal to the count throws instead of appending.
    if (index < 0 || index >= a.Count()) ThrowIndex(index, a.Count(), Name());
    // An empty handle turns into a Null node, because the readers dereference elements without
    // testing them.
    a.items_[static_cast<size_t>(index)] = value ? std::move(value) : JTokenPtr(JNull::New());
    return;
  }
  if (kind_ == Kind::Object) {
    // Here a missing member is added: index 3 creates "3".
    SetItem(std::to_string(index), std::move(value));
    return;
  }
  ThrowInvalid("Set[int]");
}

JTokenPtr JToken::Get(std::string_view path) const {
  // A scalar has no members, so the whole path comes back as a None node instead of an error.
  if (kind_ != Kind::Object && kind_ != Kind::Array) return JNone::New(path);
  // The walk holds a counted handle on this node, so the node must already belong to some handle;
  // otherwise dropping cur would destroy it.
  JTokenPtr cur(const_cast<JToken*>(this));
  size_t start = 0;
  while (true) {
    // For "a.b.0" the steps are member "a", member "b", then element 0 if "b" is an array. A dot
    // always separates, so a member with a dot in its name cannot be reached this way.
    size_t dot = path.find('.', start);
    std::string_view seg =
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Stops at a missing or scalar step when segments remain. An array still throws on a segment
    // that is no index or is out of range.
    if (cur->kind_ != Kind::Object && cur->kind_ != Kind::Array) return JNone::New(seg);
    cur = cur->Item(seg);
    if (dot == std::string_view::npos) return cur;
    start = dot + 1;
  }
}

int JToken::Count() const {
  if (kind_ == Kind::Object || kind_ == Kind::Array)
    return static_cast<const JCollection&>(*this).Count();
  ThrowInvalid("Count");
}

// --- As

JAny JToken::AsValue() const {
  // Null, None and containers have no plain value and throw.
  switch (kind_) {
    case Kind::Bool:
      return JTreeOps::Bool(*this);
    case Kind::Int:
      return JTreeOps::Int(*this);
    case Kind::Long:
      return JTreeOps::Long(*this);
    case Kind::Float:
      return JTreeOps::Float(*this);
    case Kind::Double:
      return JTreeOps::Double(*this);
    case Kind::String:
      return JTreeOps::Str(*this);
    default:
      ThrowInvalid("AsValue");
  }
}

bool JToken::AsBool() const {
  if (kind_ != Kind::Bool) ThrowInvalid("AsBool");
  return JTreeOps::Bool(*this);
}

int32_t JToken::AsInt() const {
  // Accepts what GetInt accepts, so the other number kinds are converted but a string throws. The
  // other numeric As methods follow their Get in the same way.
  if (auto v = GetInt()) return *v;
  ThrowInvalid("AsInt");
}

int64_t JToken::AsLong() const {
  if (auto v = GetLong()) return *v;
  ThrowInvalid("AsLong");
}

float JToken::AsFloat() const {
  if (auto v = GetFloat()) return *v;
  ThrowInvalid("AsFloat");
}

double JToken::AsDouble() const {
  if (auto v = GetDouble()) return *v;
  ThrowInvalid("AsDouble");
}

const std::string& JToken::AsString() const {
  if (kind_ != Kind::String) ThrowInvalid("AsString");
  // A reference into the node, valid only while the node lives; GetString returns a copy instead.
  return JTreeOps::Str(*this);
}

JCollectionPtr JToken::AsCollection() const {
  if (auto c = GetCollection()) return c;
  ThrowInvalid("AsCollection");
}

JArrayPtr JToken::AsArray() const {
  if (kind_ != Kind::Array) ThrowInvalid("AsArray");
  // No copy is made: the handle names this same node, so edits through it change the tree although
  // this method is const.
  return JArrayPtr(const_cast<JArray*>(static_cast<const JArray*>(this)));
}

JObjectPtr JToken::AsObject() const {
  if (kind_ != Kind::Object) ThrowInvalid("AsObject");
  return JObjectPtr(const_cast<JObject*>(static_cast<const JObject*>(this)));
}

// --- Get

std::optional<JAny> JToken::GetValue() const {
  if (!IsValue()) return std::nullopt;
  return AsValue();
}

std::optional<bool> JToken::GetBool() const {
  if (kind_ != Kind::Bool) return std::nullopt;
  return JTreeOps::Bool(*this);
}

std::optional<int32_t> JToken::GetInt() const {
  switch (kind_) {
    case Kind::Int:
      return JTreeOps::Int(*this);
    case Kind::Long:
      // Keeps the low 32 bits: 4294967297 gives 1. No range test is made, unlike for text in
      // OptInt.
      return static_cast<int32_t>(static_cast<uint32_t>(JTreeOps::Long(*this)));
    case Kind::Float:
      return jnum::TruncToInt(JTreeOps::Float(*this));
    case Kind::Double:
      return jnum::TruncToInt(JTreeOps::Double(*this));
    default:
      return std::nullopt;
  }
}

std::optional<int64_t> JToken::GetLong() const {
  switch (kind_) {
    case Kind::Int:
      return JTreeOps::Int(*this);
    case Kind::Long:
      return JTreeOps::Long(*this);
    case Kind::Float:
      return jnum::TruncToLong(JTreeOps::Float(*this));
    case Kind::Double:
      return jnum::TruncToLong(JTreeOps::Double(*this));
    default:
      return std::nullopt;
  }
}

std::optional<float> JToken::GetFloat() const {
  switch (kind_) {
    case Kind::Int:
      // A float holds 24 significant bits, so large integers may be rounded: 16777217 becomes
      // 16777216.
      return static_cast<float>(JTreeOps::Int(*this));
    case Kind::Long:
      return static_cast<float>(JTreeOps::Long(*this));
    case Kind::Float:
      return JTreeOps::Float(*this);
    case Kind::Double:
      return static_cast<float>(JTreeOps::Double(*this));
    default:
      return std::nullopt;
  }
}

std::optional<double> JToken::GetDouble() const {
  switch (kind_) {
    case Kind::Int:
      return static_cast<double>(JTreeOps::Int(*this));
    case Kind::Long:
      return static_cast<double>(JTreeOps::Long(*this));
    case Kind::Float:
      return static_cast<double>(JTreeOps::Float(*this));
    case Kind::Double:
      return JTreeOps::Double(*this);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> JToken::GetString() const {
  if (kind_ != Kind::String) return std::nullopt;
  return JTreeOps::Str(*this);
}

JCollectionPtr JToken::GetCollection() const {
  if (kind_ != Kind::Object && kind_ != Kind::Array) return {};
  return JCollectionPtr(const_cast<JCollection*>(static_cast<const JCollection*>(this)));
}

JArrayPtr JToken::GetArray() const {
  if (kind_ != Kind::Array) return {};
  return AsArray();
}

JObjectPtr JToken::GetObject() const {
  if (kind_ != Kind::Object) return {};
  return AsObject();
}

// --- Opt

JAny JToken::OptValue(JAny def) const {
  if (!IsValue()) return def;
  return AsValue();
}

bool JToken::OptBool(bool def) const {
  if (kind_ == Kind::Bool) return JTreeOps::Bool(*this);
  // Text is parsed, and text that is no boolean gives the default. Numbers are not taken as
  // booleans, so 1 gives the default too.
  if (kind_ == Kind::String) return jnum::ParseBoolText(JTreeOps::Str(*this)).value_or(def);
  return def;
}

int32_t JToken::OptInt(int32_t def) const {
  if (kind_ == Kind::String) {
    auto v = jnum::ParseIntegerText(JTreeOps::Str(*this));
    // Text out of range gives the default, while a Long node goes through GetInt and wraps:
    // "3000000000" gives def, but the number 3000000000 gives -1294967296.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return def;
    return static_cast<int32_t>(*v);
  }
  return GetInt().value_or(def);
}

int64_t JToken::OptLong(int64_t def) const {
  if (kind_ == Kind::String) return jnum::ParseIntegerText(JTreeOps::Str(*this)).value_or(def);
  return GetLong().value_or(def);
}

float JToken::OptFloat(float def) const {
  if (kind_ == Kind::String) return jnum::ParseFloatText(JTreeOps::Str(*this)).value_or(def);
  return GetFloat().value_or(def);
}

double JToken::OptDouble(double def) const {
  if (kind_ == Kind::String) return jnum::ParseDoubleText(JTreeOps::Str(*this)).value_or(def);
  return GetDouble().value_or(def);
}

std::string JToken::OptString(std::string_view def) const {
  if (kind_ == Kind::String) return JTreeOps::Str(*this);
  // Other scalars use ToString, so a true boolean reads "True".
  if (IsValue()) return ToString();
  return std::string(def);
}

JCollectionPtr JToken::OptCollection(JCollectionPtr def) const {
  if (auto c = GetCollection()) return c;
  return def;
}

JArrayPtr JToken::OptArray(JArrayPtr def) const {
  if (auto a = GetArray()) return a;
  return def;
}

JObjectPtr JToken::OptObject(JObjectPtr def) const {
  if (auto o = GetObject()) return o;
  return def;
}

JCollectionPtr JToken::OptCollection() const {
  if (auto c = GetCollection()) return c;
  // A new container that belongs to no tree: adding to it does not create the missing member. The
  // two overloads below behave alike.
  return JArray::New();
}

JArrayPtr JToken::OptArray() const {
  if (auto a = GetArray()) return a;
  return JArray::New();
}

JObjectPtr JToken::OptObject() const {
  if (auto o = GetObject()) return o;
  return JObject::New();
}

// --- equality

bool JToken::Equals(const JToken& other) const {
  // Kinds must match exactly, so an Int 1 and a Long 1 are unequal, and so are None and Null
  // although both print as null.
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::None:
    case Kind::Null:
      return true;
    case Kind::Bool:
      return JTreeOps::Bool(*this) == JTreeOps::Bool(other);
    case Kind::Int:
      return JTreeOps::Int(*this) == JTreeOps::Int(other);
    case Kind::Long:
      return JTreeOps::Long(*this) == JTreeOps::Long(other);
    case Kind::Float:
      return JTreeOps::Float(*this) == JTreeOps::Float(other);
    case Kind::Double:
      return JTreeOps::Double(*this) == JTreeOps::Double(other);
    case Kind::String:
      return JTreeOps::Str(*this) == JTreeOps::Str(other);
    default:
      // Containers are equal only to themselves; two objects with the same members are not.
      return this == &other;
  }
}

// Keeps in step with Equals: nodes that are equal hash alike, and containers hash by address
// because they compare by identity.
size_t JToken::GetHashCode() const {
  switch (kind_) {
    case Kind::None:
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return JTreeOps::Bool(*this) ? 1 : 0;
    case Kind::Int:
      return static_cast<size_t>(static_cast<int64_t>(JTreeOps::Int(*this)));
    case Kind::Long:
      return std::hash<int64_t>()(JTreeOps::Long(*this));
    case Kind::Float:
      return std::hash<float>()(JTreeOps::Float(*this));
    case Kind::Double:
      return std::hash<double>()(JTreeOps::Double(*this));
    case Kind::String:
      return std::hash<std::string>()(JTreeOps::Str(*this));
    default:
      return std::hash<const void*>()(this);
  }
}

// --- text

std::string JToken::ToString() const {
  std::string out;
  switch (kind_) {
    case Kind::None:
    case Kind::Null:
      return "null";
    case Kind::Bool:
      // Capitalised only for a lone boolean; inside a container it is written as true or false.
      return JTreeOps::Bool(*this) ? "True" : "False";
    case Kind::Int:
      jnum::AppendInt(out, JTreeOps::Int(*this));
      return out;
    case Kind::Long:
      jnum::AppendInt(out, JTreeOps::Long(*this));
      return out;
    case Kind::Float:
      jnum::AppendGeneral(out, JTreeOps::Float(*this));
      return out;
    case Kind::Double:
      jnum::AppendGeneral(out, JTreeOps::Double(*this));
      return out;
    case Kind::String:
      // A lone string comes back raw, without quotes or escapes, so the result for a scalar is not
      // always JSON text.
      return JTreeOps::Str(*this);
    default:
      JTreeOps::WriteTree(out, *this, false, 0);
      return out;
  }
}

std::string JToken::ToFormatString() const {
  if (kind_ != Kind::Object && kind_ != Kind::Array) throw JsonException("Can't add a value here");
  std::string out;
  JTreeOps::WriteTree(out, *this, true, 0);
  return out;
}

// Raw output: callers reserve room, then write through a pointer. Text
// gathers in a small buffer that is appended to the string when full, so the
// string grows without being zero-filled first or trimmed after.
struct JTextOut {
  static constexpr size_t kBufBytes = 8192;
  std::string& s;
  // Unflushed text runs from start to p, and the free room from p to end. All three point into buf
  // or into big.
  char* start;
  char* p;
  char* end;
  std::unique_ptr<char[]> big;  // for a single item larger than buf
  char buf[kBufBytes];

  explicit JTextOut(std::string& str) : s(str), start(buf), p(buf), end(buf + kBufBytes) {}
  // After Need(n), n bytes can be written through p without further checks. It may move p to
  // another buffer, so no copy of p may be kept across a call.
  void Need(size_t n) {
    if (static_cast<size_t>(end - p) < n) Grow(n);
  }
  void Grow(size_t n) {
    // Comes first because the pending text lies in the buffer about to be reused or, for big,
    // freed.
    Flush();
    if (n <= kBufBytes) {
      start = p = buf;
      end = buf + kBufBytes;
      return;
    }
    // An item of 20000 bytes gets its own block. Writing goes on there until a request no longer
    // fits, and then returns to buf if that one is small enough.
    big.reset(new char[n]);
    start = p = big.get();
    end = start + n;
  }
  void Flush() {
    s.append(start, static_cast<size_t>(p - start));
    p = start;
  }
  void Finish() { Flush(); }
};

// Writes a whole tree straight into text, with the same output as feeding it
// through a JsonWriter but without checking the order of calls, which a tree
// always gets right. Depth is capped like the writer's, bounding recursion.
void JTreeOps::WriteTree(std::string& out, const JToken& t, bool pretty, int depth) {
  out.clear();
  JTextOut o(out);
  // Unchecked: both callers pass only an object or an array.
  const auto& c = static_cast<const JCollection&>(t);
  if (pretty)
    WriteContainer<true>(o, c, depth);
  else
    WriteContainer<false>(o, c, depth);
  // Without this last flush the text still in the buffer would be lost.
  o.Finish();
}

template <bool Pretty>
void JTreeOps::WriteContainer(JTextOut& o, const JCollection& c, int depth) {
  if (depth >= kJsonMaxDepth) ThrowTooDeep();
  // Covers the opening bracket; WriteItems reserves for the rest.
  o.Need(static_cast<size_t>(depth) + 4);
  if (c.kind_ == Kind::Object) {
    *o.p++ = '{';
    WriteItems<Pretty, true>(o, c, depth);
    *o.p++ = '}';
  } else {
    *o.p++ = '[';
    WriteItems<Pretty, false>(o, c, depth);
    *o.p++ = ']';
  }
}

// The items of a container, then the line break before its closing bracket
// (which the caller writes, with room for it reserved here).
template <bool Pretty, bool Object>
void JTreeOps::WriteItems(JTextOut& o, const JCollection& c, int depth) {
  const auto& items = c.items_;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    // Nodes and the text of long strings live apart from their container;
    // fetch a few ahead.
    if (i + 4 < n) __builtin_prefetch(items[i + 4].get());
    if (i + 2 < n) {
      const JToken& ahead = *items[i + 2];
      // Relies on the order of the kinds: from String on come only strings and containers, the
      // ones with separate data to fetch.
      if (ahead.kind_ >= Kind::String)
        __builtin_prefetch(ahead.kind_ == Kind::String
                               ? static_cast<const void*>(Str(ahead).data())
                               : static_cast<const JCollection&>(ahead).items_.data());
    }
    const JToken& m = *items[i];
    // Room for the separator, indentation, name and any scalar but a string.
    size_t room = jnum::kMaxNumberText + 4 + (Pretty ? static_cast<size_t>(depth) + 4 : 0);
    // One reservation covers the item up to its end, so the writes below go unchecked. QuotedMax
    // gives the worst case for quoted text. A nested container reserves its own room in
    // WriteContainer.
    if constexpr (Object) room += JsonWriter::QuotedMax(m.Name().size());
    if (m.kind_ == Kind::String) room += JsonWriter::QuotedMax(Str(m).size());
    o.Need(room);
    // Written before each item but the first, so no comma trails the last one.
    if (i > 0) *o.p++ = ',';
    if constexpr (Pretty) {
      *o.p++ = '\n';
      // Items stand one tab deeper than their container's brackets: at depth 0 they get one tab
      // and the closing bracket none.
      o.p = std::fill_n(o.p, depth + 1, '\t');
    }
    if constexpr (Object) {
      o.p = JsonWriter::WriteQuoted(o.p, m.Name());
      *o.p++ = ':';
      if constexpr (Pretty) *o.p++ = ' ';
    }
    switch (m.kind_) {
      case Kind::None:
      case Kind::Null:
        o.p = std::copy_n("null", 4, o.p);
        break;
      case Kind::Bool:
        if (Bool(m))
          o.p = std::copy_n("true", 4, o.p);
        else
          o.p = std::copy_n("false", 5, o.p);
        break;
      case Kind::Int:
        // The error result of to_chars is not looked at, because the reserved kMaxNumberText bytes
        // leave room for the digits.
        o.p = std::to_chars(o.p, o.end, Int(m)).ptr;
        break;
      case Kind::Long:
        o.p = std::to_chars(o.p, o.end, Long(m)).ptr;
        break;
      case Kind::Float:
        // JSON has no text for infinity or NaN, so null is written.
        if (std::isfinite(Float(m)))
          o.p = jnum::WriteGeneral(o.p, Float(m));
        else
          o.p = std::copy_n("null", 4, o.p);
        break;
      case Kind::Double:
        if (std::isfinite(Double(m)))
          o.p = jnum::WriteGeneral(o.p, Double(m));
        else
          o.p = std::copy_n("null", 4, o.p);
        break;
      case Kind::String:
        o.p = JsonWriter::WriteQuoted(o.p, Str(m));
        break;
      case Kind::Object:
      case Kind::Array:
        WriteContainer<Pretty>(o, static_cast<const JCollection&>(m), depth + 1);
        break;
    }
  }
  // The items may have used up the room, so it is reserved anew for the line break, the tabs and
  // the caller's bracket: 4 bytes at depth 2, with 6 asked for. In pretty form an empty container
  // gets the line break too.
  o.Need(static_cast<size_t>(depth) + 4);
  if constexpr (Pretty) {
    *o.p++ = '\n';
    o.p = std::fill_n(o.p, depth, '\t');
  }
}

// The writer refuses nesting beyond kJsonMaxDepth, which bounds this recursion.
void JToken::Write(JsonWriter& w) const {
  switch (kind_) {
    case Kind::None:
    case Kind::Null:
      // None is written like Null, so a None node stored in a container still takes its place in
      // the output.
      w.WriteNull();
      break;
    case Kind::Bool:
      w.Write(JTreeOps::Bool(*this));
      break;
    case Kind::Int:
      w.Write(JTreeOps::Int(*this));
      break;
    case Kind::Long:
      w.Write(JTreeOps::Long(*this));
      break;
    case Kind::Float:
      w.Write(JTreeOps::Float(*this));
      break;
    case Kind::Double:
      w.Write(JTreeOps::Double(*this));
      break;
    case Kind::String:
      w.Write(std::string_view(JTreeOps::Str(*this)));
      break;
    case Kind::Object: {
      w.WriteObjectStart();
      for (const auto& m : static_cast<const JObject&>(*this)) {
        w.WritePropertyName(m->Name());
        m->Write(w);
      }
      w.WriteObjectEnd();
      break;
    }
    case Kind::Array: {
      w.WriteArrayStart();
      for (const auto& e : static_cast<const JArray&>(*this)) e->Write(w);
      w.WriteArrayEnd();
      break;
    }
  }
}

// --- copy and merge

JTokenPtr JTreeOps::CopyNode(const JToken& t, int depth) {
  using Kind = JToken::Kind;
  // The node's own name is not carried over. Put names the members of a copied object, so a copied
  // root does not keep the name it had in its old parent.
  switch (t.kind_) {
    case Kind::None:
      return JNone::New();
    case Kind::Null:
      return JNull::New();
    case Kind::Bool:
      return JBool::New(Bool(t));
    case Kind::Int:
      return JInt::New(Int(t));
    case Kind::Long:
      return JLong::New(Long(t));
    case Kind::Float:
      return JFloat::New(Float(t));
    case Kind::Double:
      return JDouble::New(Double(t));
    case Kind::String:
      return JString::New(Str(t));
    case Kind::Object: {
      if (depth >= kJsonMaxDepth) ThrowTooDeep();
      JObjectPtr o = JObject::New();
      for (const auto& m : static_cast<const JObject&>(t))
        o->Put(m->Name(), CopyNode(*m, depth + 1));  // own names: a copy may move to another thread
      return o;
    }
    case Kind::Array: {
      if (depth >= kJsonMaxDepth) ThrowTooDeep();
      const auto& src = static_cast<const JArray&>(t);
      JArrayPtr a = JArray::New();
      // Elements go straight into items_, with room reserved once; CopyNode gives a real node for
      // each kind, so no empty handle gets in.
      a->items_.reserve(src.items_.size());
      for (const auto& e : src) a->items_.push_back(CopyNode(*e, depth + 1));
      return a;
    }
  }
  return {};
}

void JTreeOps::MergeObject(JObject& into, const JObject& from, int depth) {
  // Merging an object into itself would change nothing, so it ends here.
  if (&into == &from) return;
  if (depth >= kJsonMaxDepth) ThrowTooDeep();
  // Iterate over a snapshot: merging may change `from` when it is inside `into`.
  std::vector<JTokenPtr> members(from.items_.begin(), from.items_.end());
  for (const auto& m : members) {
    // Two objects or two arrays are merged in place; any other pair is replaced by a copy, Null
    // included. Merging {"b":{"d":3},"a":null} into {"a":1,"b":{"c":2}} gives
    // {"a":null,"b":{"c":2,"d":3}}.
    int i = into.IndexOf(m->Name());
    JToken* mine = i >= 0 ? into.items_[static_cast<size_t>(i)].get() : nullptr;
    if (mine && mine->kind_ == JToken::Kind::Object && m->kind_ == JToken::Kind::Object)
      MergeObject(static_cast<JObject&>(*mine), static_cast<const JObject&>(*m), depth + 1);
    else if (mine && mine->kind_ == JToken::Kind::Array && m->kind_ == JToken::Kind::Array)
      MergeArray(static_cast<JArray&>(*mine), static_cast<const JArray&>(*m), depth + 1);
    else
      into.Put(m->Name(), CopyNode(*m, depth + 1));
  }
}

void JTreeOps::MergeArray(JArray& into, const JArray& from, int depth) {
  if (&into == &from) return;
  if (depth >= kJsonMaxDepth) ThrowTooDeep();
  // The snapshot's handles also keep the source elements alive, so the reference e stays valid
  // while into is changed.
  std::vector<JTokenPtr> elements(from.items_.begin(), from.items_.end());
  for (size_t i = 0; i < elements.size(); ++i) {
    const JToken& e = *elements[i];
    // Arrays merge by position, not by appending: [1,2,3] with [9] gives [9,2,3], and [1] with
    // [7,8] gives [7,8].
    if (i < into.items_.size()) {
      JToken* mine = into.items_[i].get();
      if (mine->kind_ == JToken::Kind::Object && e.kind_ == JToken::Kind::Object)
        MergeObject(static_cast<JObject&>(*mine), static_cast<const JObject&>(e), depth + 1);
      else if (mine->kind_ == JToken::Kind::Array && e.kind_ == JToken::Kind::Array)
        MergeArray(static_cast<JArray&>(*mine), static_cast<const JArray&>(e), depth + 1);
      else
        into.items_[i] = CopyNode(e, depth + 1);
    } else {
      into.items_.push_back(CopyNode(e, depth + 1));
    }
  }
}

// The copy is deep and shares no node with this tree, so changing one leaves the other alone. It
// throws on nesting beyond the limit.
JTokenPtr JToken::Copy() const { return JTreeOps::CopyNode(*this, 0); }

// The static cast holds because CopyNode returns an object for an object.
JObjectPtr JObject::Copy() const { return StaticJCast<JObject>(JTreeOps::CopyNode(*this, 0)); }

JObjectPtr JObject::Merge(const JObject& other) {
  // The merge works in place and returns this same object for chaining, so the object must already
  // be held by a handle. If nesting that is too deep throws, the members merged before it stay
  // merged.
  JObjectPtr self(this);
  JTreeOps::MergeObject(*this, other, 0);
  return self;
}

JArrayPtr JArray::Copy() const { return StaticJCast<JArray>(JTreeOps::CopyNode(*this, 0)); }

JArrayPtr JArray::Merge(const JArray& other) {
  JArrayPtr self(this);
  JTreeOps::MergeArray(*this, other, 0);
  return self;
}

}  // namespace xq::json
