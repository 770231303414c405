#pragma once

// The JSON document model: a tree of nodes rooted at JToken.
//
// Ownership: every node is reference counted and handled through JPtr
// (JTokenPtr, JObjectPtr, ...). Containers hold handles, never copies, so a
// node stored in two containers is the same node in both; Copy() makes new
// nodes. Nodes are created with the static New(...) of their class (or
// JToken::Create from a plain value) and never live on the stack. A document
// belongs to one thread at a time. Destroying a tree, however deep, never
// recurses.
//
// Reading is lenient: a member that is not there reads as a JNone node, and
// every node answers three accessor families: AsX() (throws
// JInvalidTypeException on a mismatch), GetX() (std::optional or an empty
// handle) and OptX(def) (the value or def).

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "json/JPtr.h"
#include "json/JsonException.h"

namespace xq::json {

class JsonWriter;
class JValue;
class JCollection;
class JObject;
class JArray;

enum class JType : int32_t {
  None = 0,
  Null = 1,
  Bool = 2,
  Number = 3,
  String = 4,
  Object = 5,
  Array = 6
};

// "None", "Null", "Bool", ...
const char* JTypeName(JType t);

// A scalar of any JSON kind: what JValue::Value() and JsonReader::Value() give.
// monostate stands for "no value"; uint64_t only comes from the reader for
// integers above the signed 64-bit range.
using JAny =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, uint64_t>;

using JTokenPtr = JPtr<JToken>;
using JValuePtr = JPtr<JValue>;
using JCollectionPtr = JPtr<JCollection>;
using JObjectPtr = JPtr<JObject>;
using JArrayPtr = JPtr<JArray>;

// Deepest nesting of containers the reader accepts and Copy/Merge/the writer
// handle; deeper input is refused with a JsonException.
inline constexpr int kJsonMaxDepth = 512;

// Something that can describe itself as a JSON object (used by JArray::From).
class IToJson {
 public:
  virtual ~IToJson() = default;
  virtual JObjectPtr ToJson() const = 0;
};

namespace jdetail {
// Blocks for nodes and container buffers, carved in allocation order (see
// NodePool.cpp); sizes above a small limit go to operator new.
void* NodeAlloc(size_t n);
void NodeFree(void* p, size_t n) noexcept;

// Allocator that keeps a container's element buffer next to its nodes.
template <class T>
struct NodeAllocator {
  using value_type = T;
  NodeAllocator() = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(NodeAlloc(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { NodeFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const NodeAllocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace jdetail

// A member name, shared (immutable) by a node and the object storing it.
class JName {
 public:
  static void* operator new(size_t n) { return jdetail::NodeAlloc(n); }
  static void operator delete(void* p, size_t n) noexcept { jdetail::NodeFree(p, n); }
  explicit JName(std::string t) : text(std::move(t)) {}
  uint32_t refs = 1;
  const std::string text;
};

// Counted handle to a JName; empty means "no name".
class JNameRef {
 public:
  JNameRef() = default;
  explicit JNameRef(std::string s) : p_(new JName(std::move(s))) {}
  JNameRef(const JNameRef& o) noexcept : p_(o.p_) {
    if (p_) ++p_->refs;
  }
  JNameRef(JNameRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  JNameRef& operator=(JNameRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~JNameRef() {
    if (p_ && --p_->refs == 0) delete p_;
  }
  // A new reference to a name that others hold too.
  static JNameRef Share(JName* p) noexcept {
    JNameRef r;
    r.p_ = p;
    ++p->refs;
    return r;
  }
  const std::string& str() const { return p_ ? p_->text : Empty(); }
  const JName* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  static const std::string& Empty() {
    static const std::string* empty = new std::string();  // never destroyed
    return *empty;
  }
  JName* p_ = nullptr;
};

class JToken {
 public:
  JToken(const JToken&) = delete;
  JToken& operator=(const JToken&) = delete;
  virtual ~JToken() = default;

  // Nodes come from a pool of small blocks (see NodePool.cpp).
  static void* operator new(size_t n) { return jdetail::NodeAlloc(n); }
  static void operator delete(void* p, size_t n) noexcept { jdetail::NodeFree(p, n); }

  // --- kind tests
  JType Type() const { return kTypeOf[static_cast<int>(kind_)]; }
  bool Is(JType t) const { return Type() == t; }
  bool IsNone() const { return kind_ == Kind::None; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ >= Kind::Int && kind_ <= Kind::Double; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  // Neither missing nor null.
  bool IsValid() const { return kind_ > Kind::Null; }
  bool IsValue() const { return kind_ >= Kind::Bool && kind_ <= Kind::String; }

  // --- name: set by the object that stores the node, or the looked-up name of a JNone
  const std::string& Name() const { return name_.str(); }
  bool HasName() const { return static_cast<bool>(name_); }
  void SetName(std::string name) { name_ = JNameRef(std::move(name)); }

  // --- indexers. By name on an object: the member or a new JNone carrying
  // the name (not stored). By name on an array: the name read as an index.
  // By index on an object: the index as decimal text. Others throw.
  JTokenPtr Item(std::string_view name) const;
  JTokenPtr Item(int index) const;
  JTokenPtr operator[](std::string_view name) const { return Item(name); }
  JTokenPtr operator[](const char* name) const { return Item(std::string_view(name)); }
  JTokenPtr operator[](int index) const { return Item(index); }
  // Stores a node (an empty handle becomes a JNull). Objects replace a member
  // of that name in place or append; arrays replace an existing element.
  void SetItem(std::string_view name, JTokenPtr value);
  void SetItem(int index, JTokenPtr value);
  // Set(name, v) and Set(index, v) accept anything Create accepts.
  template <class T>
  void Set(std::string_view name, T&& value) {
    SetItem(name, Create(std::forward<T>(value)));
  }
  template <class T>
  void Set(int index, T&& value) {
    SetItem(index, Create(std::forward<T>(value)));
  }

  // Walks a dotted path ("a.b.0"); a missing step gives a JNone named by the
  // segment where the walk stopped. On a scalar: a JNone named by the path.
  JTokenPtr Get(std::string_view path) const;

  // Members of an object or elements of an array; throws on other nodes.
  int Count() const;

  // Deep copy; the copy has no name.
  JTokenPtr Copy() const;

  // --- As: insist, throw JInvalidTypeException on a mismatch
  JAny AsValue() const;
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  JCollectionPtr AsCollection() const;
  JArrayPtr AsArray() const;
  JObjectPtr AsObject() const;

  // --- Get: no value on a mismatch
  std::optional<JAny> GetValue() const;
  std::optional<bool> GetBool() const;
  std::optional<int32_t> GetInt() const;
  std::optional<int64_t> GetLong() const;
  std::optional<float> GetFloat() const;
  std::optional<double> GetDouble() const;
  std::optional<std::string> GetString() const;
  JCollectionPtr GetCollection() const;
  JArrayPtr GetArray() const;
  JObjectPtr GetObject() const;

  // --- Opt: the value or def. On a JString the numeric and boolean forms
  // parse the text ("12", " true "); OptString gives the plain text of
  // booleans ("True"/"False") and numbers.
  JAny OptValue(JAny def) const;
  bool OptBool(bool def) const;
  int32_t OptInt(int32_t def) const;
  int64_t OptLong(int64_t def) const;
  float OptFloat(float def) const;
  double OptDouble(double def) const;
  std::string OptString(std::string_view def) const;
  std::string OptString() const { return OptString(std::string_view()); }
  JCollectionPtr OptCollection(JCollectionPtr def) const;
  JArrayPtr OptArray(JArrayPtr def) const;
  JObjectPtr OptObject(JObjectPtr def) const;
  // Without a default: the node itself, else a new empty container that
  // belongs to no document.
  JCollectionPtr OptCollection() const;
  JArrayPtr OptArray() const;
  JObjectPtr OptObject() const;

  // Enumerations read through the integer accessors; unknown numbers pass.
  template <class E>
  requires std::is_enum_v<E> E AsEnum()
  const { return static_cast<E>(AsInt()); }
  template <class E>
  requires std::is_enum_v<E> E OptEnum(E def)
  const { return static_cast<E>(OptInt(static_cast<int32_t>(def))); }
  template <class E>
  requires std::is_enum_v<E> std::optional<E> GetEnum()
  const {
    auto v = GetInt();
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
  }

  // --- equality: scalars by class and value, JNone/JNull by class,
  // containers by identity.
  bool Equals(const JToken& other) const;
  size_t GetHashCode() const;

  // --- text. Scalars: the bare value ("abc", "True", "1.5"); JNone and
  // JNull: "null"; containers: compact JSON.
  std::string ToString() const;
  // Indented JSON of a container; a scalar throws "Can't add a value here".
  std::string ToFormatString() const;
  void Write(JsonWriter& writer) const;

  // --- parsing. Parse gives an empty handle for empty text (or only white
  // space and comments) and throws JsonException on bad text; OptParse gives
  // def instead of throwing.
  static JTokenPtr Parse(std::string_view text);
  static JTokenPtr OptParse(std::string_view text, JTokenPtr def);

  // Turns a plain value into a node: empty handle or nullptr -> JNull; a
  // node -> itself; text -> JString (a null const char* -> JNull); bool,
  // int32_t, float, int64_t, double -> their classes; std::optional of those
  // -> the node or JNull; JAny -> its class; any other range -> a JArray of
  // Create of each element. Other types (other integer widths, enums)
  // throw JInvalidTypeException "Can not cast from {0} to {1}!".
  template <class T>
  static JTokenPtr Create(T&& value);

 protected:
  // Concrete class of a node; the numeric classes share JType::Number.
  enum class Kind : uint8_t { None, Null, Bool, Int, Long, Float, Double, String, Object, Array };
  explicit JToken(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }

  [[noreturn]] void ThrowInvalid(const char* operation) const;
  [[noreturn]] static void ThrowCannotCast(const char* typeName);

 private:
  friend void jdetail::AddRef(const JToken*) noexcept;
  friend void jdetail::Release(const JToken*) noexcept;
  friend class JsonWriter;
  friend class JCollection;
  friend class JObject;
  friend class JArray;
  friend struct JTreeOps;
  friend struct JDomBuilder;

  static void Destroy(const JToken* t) noexcept;
  static constexpr JType kTypeOf[] = {JType::None,   JType::Null,   JType::Bool,   JType::Number,
                                      JType::Number, JType::Number, JType::Number, JType::String,
                                      JType::Object, JType::Array};

  mutable uint32_t refs_ = 0;
  Kind kind_;
  JNameRef name_;
};

// A member or path that is not there; carries the looked-up name.
class JNone final : public JToken {
 public:
  static JPtr<JNone> New() { return JPtr<JNone>(new JNone()); }
  static JPtr<JNone> New(std::string_view name) {
    JPtr<JNone> n(new JNone());
    n->SetName(std::string(name));
    return n;
  }

 private:
  JNone() : JToken(Kind::None) {}
};

// JSON null.
class JNull final : public JToken {
 public:
  static JPtr<JNull> New() { return JPtr<JNull>(new JNull()); }

 private:
  JNull() : JToken(Kind::Null) {}
};

// Abstract scalar.
class JValue : public JToken {
 public:
  JAny Value() const { return AsValue(); }

 protected:
  using JToken::JToken;
};

class JBool final : public JValue {
 public:
  static JPtr<JBool> New(bool v) { return JPtr<JBool>(new JBool(v)); }
  bool value() const { return v_; }

 private:
  explicit JBool(bool v) : JValue(Kind::Bool), v_(v) {}
  bool v_;
};

class JInt final : public JValue {
 public:
  static JPtr<JInt> New(int32_t v) { return JPtr<JInt>(new JInt(v)); }
  int32_t value() const { return v_; }

 private:
  explicit JInt(int32_t v) : JValue(Kind::Int), v_(v) {}
  int32_t v_;
};

class JLong final : public JValue {
 public:
  static JPtr<JLong> New(int64_t v) { return JPtr<JLong>(new JLong(v)); }
  int64_t value() const { return v_; }

 private:
  explicit JLong(int64_t v) : JValue(Kind::Long), v_(v) {}
  int64_t v_;
};

class JFloat final : public JValue {
 public:
  static JPtr<JFloat> New(float v) { return JPtr<JFloat>(new JFloat(v)); }
  float value() const { return v_; }

 private:
  explicit JFloat(float v) : JValue(Kind::Float), v_(v) {}
  float v_;
};

class JDouble final : public JValue {
 public:
  static JPtr<JDouble> New(double v) { return JPtr<JDouble>(new JDouble(v)); }
  double value() const { return v_; }

 private:
  explicit JDouble(double v) : JValue(Kind::Double), v_(v) {}
  double v_;
};

// Text, held as UTF-8.
class JString final : public JValue {
 public:
  static JPtr<JString> New(std::string v) { return JPtr<JString>(new JString(std::move(v))); }
  const std::string& value() const { return v_; }

 private:
  explicit JString(std::string v) : JValue(Kind::String), v_(std::move(v)) {}
  std::string v_;
};

// Abstract container; iterates its nodes in order (an object's members each
// carry their name in Name()).
class JCollection : public JToken {
 public:
  using Items = std::vector<JTokenPtr, jdetail::NodeAllocator<JTokenPtr>>;
  using const_iterator = Items::const_iterator;
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  int Count() const { return static_cast<int>(items_.size()); }

 protected:
  friend class JToken;
  friend struct JTreeOps;
  friend struct JDomBuilder;
  using JToken::JToken;
  Items items_;
  // Link in the queue of containers whose destruction is deferred.
  JCollection* next_dead_ = nullptr;
};

// Name -> node map (exact, case-sensitive names) enumerated in insertion
// order. A member added after removals is appended at the end.
class JObject final : public JCollection, public IToJson {
 public:
  static JObjectPtr New() { return JObjectPtr(new JObject()); }
  ~JObject() override;

  // The member, or an empty handle (unlike Item, which gives a JNone).
  JTokenPtr Find(std::string_view name) const;
  // Same as SetItem by name: replaces in place or appends; stamps the name.
  template <class T>
  void Add(std::string_view name, T&& value) {
    Put(name, Create(std::forward<T>(value)));
  }
  void Put(std::string_view name, JTokenPtr value);
  bool Remove(std::string_view name);
  void Clear();
  std::vector<std::string> Keys() const;
  // Member names in order (built on demand, kept until the names change).
  const std::vector<std::string>& KeyList() const;

  JObjectPtr ToJson() const override { return JObjectPtr(const_cast<JObject*>(this)); }
  JObjectPtr Copy() const;
  // Deep merge of other into this object; returns this object.
  JObjectPtr Merge(const JObject& other);

  // The parsed document when it is an object, else an empty handle; throws
  // on bad text.
  static JObjectPtr Parse(std::string_view text);
  // The parsed object, else a new empty object (also on bad text).
  static JObjectPtr OptParse(std::string_view text);
  static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

 private:
  friend class JToken;
  friend struct JTreeOps;
  friend struct JDomBuilder;
  JObject() : JCollection(Kind::Object) {}
  int IndexOf(std::string_view name) const;
  void PutNamed(const JNameRef& name, JTokenPtr value);
  void AppendNew(JNameRef&& name, JTokenPtr&& value);
  void RebuildIndex() const;
  void IndexInsert(uint32_t slot) const;

  std::vector<JNameRef, jdetail::NodeAllocator<JNameRef>> keys_;
  // Open-addressing table of member positions (+1; 0 = empty slot), kept
  // only for larger objects where a linear scan gets slow.
  mutable std::unique_ptr<std::vector<uint32_t>> index_;
  mutable std::unique_ptr<std::vector<std::string>> key_list_;
};

// Ordered list of nodes.
class JArray final : public JCollection {
 public:
  static JArrayPtr New() { return JArrayPtr(new JArray()); }
  // A new array of Create of each element of the range.
  template <std::ranges::input_range R>
  static JArrayPtr New(R&& range) {
    JArrayPtr a = New();
    a->AddRange(std::forward<R>(range));
    return a;
  }
  ~JArray() override;

  bool IsReadOnly() const { return false; }
  // Appends (an empty handle becomes a JNull; the node's name is kept).
  template <class T>
  void Add(T&& value) {
    Append(Create(std::forward<T>(value)));
  }
  void Append(JTokenPtr value);
  // Inserts before index (0..Count); outside that range throws
  // JIndexOutOfRangeException.
  template <class T>
  void Insert(int index, T&& value) {
    InsertNode(index, Create(std::forward<T>(value)));
  }
  void InsertNode(int index, JTokenPtr value);
  template <std::ranges::input_range R>
  void AddRange(R&& range) {
    for (auto&& e : range) Add(e);
  }
  // Removes the first element Equals to node.
  bool Remove(const JTokenPtr& node);
  void RemoveAt(int index);
  void Clear();
  int IndexOf(const JTokenPtr& node) const;
  bool Contains(const JTokenPtr& node) const { return IndexOf(node) >= 0; }
  // Copies the elements into dest starting at start; dest must have room.
  void CopyTo(std::vector<JTokenPtr>& dest, int start) const;
  JTokenPtr First() const { return items_.empty() ? JTokenPtr() : items_.front(); }
  JTokenPtr Last() const { return items_.empty() ? JTokenPtr() : items_.back(); }

  // func applied to each element in order.
  template <class T, class F>
  std::vector<T> ToList(F&& func) const {
    std::vector<T> out;
    out.reserve(items_.size());
    for (const auto& e : items_) out.push_back(func(e));
    return out;
  }
  template <class T>
  std::vector<T> ToList() const {
    return {};
  }
  template <class T, class F>
  std::vector<T> ToArray(F&& func) const {
    return ToList<T>(std::forward<F>(func));
  }
  // Without a function: Count default values.
  template <class T>
  std::vector<T> ToArray() const {
    return std::vector<T>(items_.size());
  }

  // A new array of each item's ToJson() (items may be values or pointers).
  template <std::ranges::input_range R>
  static JArrayPtr From(R&& items) {
    JArrayPtr a = New();
    for (auto&& it : items) {
      if constexpr (requires { it->ToJson(); })
        a->Append(it->ToJson());
      else
        a->Append(it.ToJson());
    }
    return a;
  }
  template <std::ranges::input_range R, class F>
  static JArrayPtr From(R&& items, F&& func) {
    JArrayPtr a = New();
    for (auto&& it : items) a->Add(func(it));
    return a;
  }

  JArrayPtr Copy() const;
  // Element-wise deep merge of other into this array; returns this array.
  JArrayPtr Merge(const JArray& other);

  static JArrayPtr Parse(std::string_view text);
  static JArrayPtr OptParse(std::string_view text);
  static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

 private:
  friend class JToken;
  friend struct JTreeOps;
  friend struct JDomBuilder;
  JArray() : JCollection(Kind::Array) {}
  void CheckIndex(int index) const;
};

// --- inline machinery

namespace jdetail {
inline void AddRef(const JToken* t) noexcept { ++t->refs_; }
inline void Release(const JToken* t) noexcept {
  if (--t->refs_ == 0) JToken::Destroy(t);
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsJPtr = false;
template <class T>
inline constexpr bool kIsJPtr<JPtr<T>> = true;

// Demangled name of a type for error messages.
std::string TypeName(const std::type_info& t);
}  // namespace jdetail

template <class T>
JPtr<JToken> JPtr<T>::operator[](std::string_view name) const {
  return p_->Item(name);
}
template <class T>
JPtr<JToken> JPtr<T>::operator[](int index) const {
  return p_->Item(index);
}

template <class T, class U>
bool operator==(const JPtr<T>& a, const JPtr<U>& b) {
  const JToken* x = a.get();
  const JToken* y = b.get();
  if (x == y) return true;
  if (!x || !y) return false;
  return x->Equals(*y);
}
template <class T>
bool operator==(const JPtr<T>& a, std::nullptr_t) {
  return !a;
}

template <class T>
JTokenPtr JToken::Create(T&& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return JNull::New();
  } else if constexpr (jdetail::kIsJPtr<D>) {
    if (!value) return JNull::New();
    return JTokenPtr(value);
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    return JString::New(std::string(std::forward<T>(value)));
  } else if constexpr (std::is_array_v<std::remove_reference_t<T>> &&
                       std::is_same_v<
                           std::remove_cv_t<std::remove_extent_t<std::remove_reference_t<T>>>,
                           char>) {
    return JString::New(std::string(value));
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    if (value == nullptr) return JNull::New();
    return JString::New(std::string(value));
  } else if constexpr (std::is_same_v<D, bool>) {
    return JBool::New(value);
  } else if constexpr (std::is_same_v<D, int32_t>) {
    return JInt::New(value);
  } else if constexpr (std::is_same_v<D, float>) {
    return JFloat::New(value);
  } else if constexpr (std::is_same_v<D, int64_t> || std::is_same_v<D, long long>) {
    return JLong::New(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<D, double>) {
    return JDouble::New(value);
  } else if constexpr (std::is_same_v<D, JAny>) {
    switch (value.index()) {
      case 0:
        return JNull::New();
      case 1:
        return JBool::New(std::get<bool>(value));
      case 2:
        return JInt::New(std::get<int32_t>(value));
      case 3:
        return JLong::New(std::get<int64_t>(value));
      case 4:
        return JFloat::New(std::get<float>(value));
      case 5:
        return JDouble::New(std::get<double>(value));
      case 6:
        return JString::New(std::get<std::string>(value));
      default:
        ThrowCannotCast("unsigned long");
    }
  } else if constexpr (jdetail::kIsOptional<D>) {
    using V = typename D::value_type;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int32_t> ||
                  std::is_same_v<V, float> || std::is_same_v<V, int64_t> ||
                  std::is_same_v<V, double>) {
      if (!value) return JNull::New();
      return Create(*value);
    } else {
      ThrowCannotCast(jdetail::TypeName(typeid(D)).c_str());
    }
  } else if constexpr (std::ranges::input_range<D>) {
    JArrayPtr a = JArray::New();
    a->AddRange(std::forward<T>(value));
    return a;
  } else {
    ThrowCannotCast(jdetail::TypeName(typeid(D)).c_str());
  }
}

}  // namespace xq::json
