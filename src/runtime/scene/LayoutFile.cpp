/*
 * Builds a GameObject tree from layout JSON and writes one back as JSON. Both directions go
 * through the Fields method of each component: Reader fills the values and Writer outputs them, so
 * one list of names defines the format. LayoutReader::Build parses the text, creates the tree
 * detached, resolves references once all nodes exist, calls OnFieldsLoaded and then attaches the
 * tree to its parent. A failure on the way discards the partial tree and comes back as a logged
 * error in the LayoutResult. Load needs a source or a root directory set beforehand, while
 * FromText needs neither.
 */
#include "runtime/scene/LayoutFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/TextUtil.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/ScrollRect.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {
using json::JArray;
using json::JObject;
using json::JObjectPtr;
using json::JToken;
using json::JTokenPtr;

// ---------------------------------------------------------------- reading

namespace {

// Thrown by Reader and Builder and turned into a LayoutResult by LayoutReader::Build. It does not
// derive from std::exception, so it needs its own catch clause there.
struct LayoutError {
  std::string message;
};

// Gives no value for a missing token, a token that is not a number, or NaN and infinity, so that
// callers can report them all in the same way.
std::optional<float> Number(const JTokenPtr& t) {
  if (!t || !t->IsNumber()) return std::nullopt;
  double d = t->AsDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return static_cast<float>(d);
}

// The count must match exactly. On false, out may be partly filled when a later item is not a
// number.
bool Floats(const JTokenPtr& t, float* out, int n) {
  if (!t || !t->IsArray() || t->Count() != n) return false;
  for (int i = 0; i < n; i++) {
    auto v = Number(t->Item(i));
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

// A reference read from the file but not yet looked up, as its target may be a node that comes
// later. The node and field names serve the error message.
struct PendingRef {
  RefSlot slot;
  std::string path;
  std::string node;
  std::string field;
};

// Reads one component's fields from its JSON object.
class Reader final : public FieldVisitor {
 public:
  // Keeps references to the JSON object and the shared list, so both must outlive the Reader.
  Reader(const JObject& obj, std::string node, std::vector<PendingRef>& refs)
      : obj_(obj), node_(std::move(node)), refs_(refs) {}

  // As in all the field methods here, a member missing from the file leaves the value as it was,
  // so the component's default stands. A member of the wrong type throws.
  void Bool(const char* name, bool& v) override {
    if (auto t = Take(name)) {
      if (!t->IsBool()) Fail(name, "a boolean");
      v = t->AsBool();
    }
  }
  void Int(const char* name, int& v) override {
    if (auto t = Take(name)) {
      auto n = Number(t);
      // Accepts 2 and 2.0 but not 2.5. The limit of 1e9 keeps the value within the range of int
      // for the cast.
      if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9f) Fail(name, "a whole number");
      v = static_cast<int>(*n);
    }
  }
  void Float(const char* name, float& v) override {
    if (auto t = Take(name)) {
      auto n = Number(t);
      if (!n) Fail(name, "a number");
      v = *n;
    }
  }
  void String(const char* name, std::string& v) override {
    if (auto t = Take(name)) {
      if (!t->IsString()) Fail(name, "a string");
      v = t->AsString();
    }
  }
  void Vec2(const char* name, Vector2& v) override {
    if (auto t = Take(name)) {
      float f[2];
      if (!Floats(t, f, 2)) Fail(name, "an array of 2 numbers");
      v = {f[0], f[1]};
    }
  }
  void Vec3(const char* name, Vector3& v) override {
    if (auto t = Take(name)) {
      // Two numbers are enough, as z starts at 0 and a wrong count writes nothing: [3, 4] gives
      // (3, 4, 0).
      float f[3] = {0, 0, 0};
      if (!Floats(t, f, 3) && !Floats(t, f, 2)) Fail(name, "an array of 2 or 3 numbers");
      v = {f[0], f[1], f[2]};
    }
  }
  void Colour(const char* name, Color& v) override {
    if (auto t = Take(name)) {
      // Alpha starts at 1, so an array of three numbers gives an opaque colour. Array values are
      // clamped to 0..1, so [2, 0, 0] becomes plain red.
      float f[4] = {1, 1, 1, 1};
      if (t->IsString()) {
        if (!Color::FromHex(t->AsString(), v)) Fail(name, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
      }
      if (!Floats(t, f, 4) && !Floats(t, f, 3))
        Fail(name, "a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
      v = {Clamp01(f[0]), Clamp01(f[1]), Clamp01(f[2]), Clamp01(f[3])};
    }
  }
  void Strings(const char* name, std::vector<std::string>& v) override {
    if (auto t = Take(name)) {
      if (!t->IsArray()) Fail(name, "an array of strings");
      // Filled separately, so that the component's list is replaced as a whole and its default
      // entries do not mix with those from the file.
      std::vector<std::string> out;
      for (const auto& e : *t->AsArray()) {
        if (!e->IsString()) Fail(name, "an array of strings");
        out.push_back(e->AsString());
      }
      v = std::move(out);
    }
  }
  // An explicit null clears the slot at once, whereas a path is queued for ResolveRefs. The slot
  // is used again later, so what it points into must stay alive until then.
  void Reference(const char* name, const RefSlot& slot) override {
    if (auto t = Take(name)) {
      if (t->IsNull()) {
        slot.set(nullptr);
        return;
      }
      if (!t->IsString()) Fail(name, "a path string or null");
      refs_.push_back({slot, t->AsString(), node_, name});
    }
  }
  // The index of the matching name is stored as the enum's value. Names must match exactly,
  // including case, and numbers are not accepted.
  void EnumNamed(const char* name, int& v, const std::vector<const char*>& names) override {
    if (auto t = Take(name)) {
      if (t->IsString()) {
        for (size_t i = 0; i < names.size(); i++)
          if (t->AsString() == names[i]) {
            v = static_cast<int>(i);
            return;
          }
      }
      std::string all;
      for (auto* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
      Fail(name, "one of " + all);
    }
  }

  // Members the component did not read are mistakes in the file.
  void CheckAllRead(const std::set<std::string>& extra) const {
    // Has to run after Fields, because it compares the object's keys with those that Take
    // recorded. The extra set names keys read elsewhere, such as "type".
    for (const auto& key : obj_.KeyList())
      if (!seen_.count(key) && !extra.count(key))
        throw LayoutError{"node " + node_ + ": unknown field \"" + key + "\""};
  }

 private:
  // Every field method has to fetch its token here; one that bypassed it would have its key
  // reported as unknown.
  JTokenPtr Take(const char* name) {
    JTokenPtr t = obj_.Find(name);
    if (t) seen_.insert(name);
    return t;
  }
  [[noreturn]] void Fail(const char* field, const std::string& want) const {
    throw LayoutError{"node " + node_ + ": field \"" + field + "\" must be " + want};
  }

  const JObject& obj_;
  std::string node_;
  std::vector<PendingRef>& refs_;
  std::set<std::string> seen_;
};

// Builds the nodes depth first and collects what must wait until the tree is complete: the open
// references, and the components that still need OnFieldsLoaded. The pointers in made are not
// owned; the objects of the tree own the components.
struct Builder {
  std::vector<PendingRef> refs;
  std::vector<Component*> made;
  GameObject* root = nullptr;

  // Fills an object that already exists, then creates and fills its children. The path serves
  // error messages and starts with the root's name, unlike the paths that references use.
  void BuildNode(const JTokenPtr& t, GameObject* obj, const std::string& path) {
    if (!t->IsObject()) throw LayoutError{"node " + path + ": must be an object"};
    const JObject& o = *t->AsObject();
    static const std::set<std::string> keys = {"name", "active",     "tag",     "layer",
                                               "rect", "components", "children"};
    // Checked first, so that a misspelt key fails with its name instead of being silently ignored.
    for (const auto& k : o.KeyList())
      if (!keys.count(k)) throw LayoutError{"node " + path + ": unknown key \"" + k + "\""};
    if (auto a = o.Find("active")) {
      if (!a->IsBool()) throw LayoutError{"node " + path + ": \"active\" must be a boolean"};
      obj->SetActive(a->AsBool());
    }
    if (auto tag = o.Find("tag")) {
      if (!tag->IsString()) throw LayoutError{"node " + path + ": \"tag\" must be a string"};
      obj->SetTag(tag->AsString());
    }
    if (auto layer = o.Find("layer")) {
      if (!layer->IsNumber()) throw LayoutError{"node " + path + ": \"layer\" must be a number"};
      obj->SetLayer(layer->AsInt());
    }
    if (auto rect = o.Find("rect")) {
      if (!rect->IsObject()) throw LayoutError{"node " + path + ": \"rect\" must be an object"};
      Reader r(*rect->AsObject(), path, refs);
      // The rectangle is filled through the same Fields mechanism as a component, but on the
      // transform that the object already has.
      obj->transform().Fields(r);
      r.CheckAllRead({});
    }
    if (auto comps = o.Find("components")) {
      if (!comps->IsArray())
        throw LayoutError{"node " + path + ": \"components\" must be an array"};
      int i = 0;
      for (const auto& c : *comps->AsArray()) {
        // Until the type is known, messages identify a component by its index; after that the
        // Reader uses its type name.
        std::string where = path + " (component " + std::to_string(i++) + ")";
        if (!c->IsObject()) throw LayoutError{"node " + where + ": must be an object"};
        auto type = c->Item("type");
        if (!type->IsString()) throw LayoutError{"node " + where + ": needs a \"type\" string"};
        const std::string& name = type->AsString();
        if (name == RectTransform::kTypeName)
          throw LayoutError{"node " + where +
                            ": the rectangle goes in \"rect\", not in components"};
        auto comp = ComponentRegistry::Create(name);
        if (!comp) throw LayoutError{"node " + where + ": unknown component type \"" + name + "\""};
        // Ownership passes to the object here, and the raw pointer stays usable for as long as the
        // tree lives.
        Component* raw = obj->AddComponent(std::move(comp));
        Reader r(*c->AsObject(), path + " (" + name + ")", refs);
        raw->Fields(r);
        // The component's own Fields does not read "type", so it has to be allowed here.
        r.CheckAllRead({"type"});
        made.push_back(raw);
      }
    }
    if (auto kids = o.Find("children")) {
      if (!kids->IsArray()) throw LayoutError{"node " + path + ": \"children\" must be an array"};
      int i = 0;
      for (const auto& k : *kids->AsArray()) {
        // The first ChildName call validates the node before an object is made for it. It also
        // advances i, so the second call uses i - 1 to name the same index.
        std::string childPath = path + "/" + ChildName(k, path, i++);
        GameObject* child = GameObject::Create(ChildName(k, path, i - 1), obj);
        BuildNode(k, child, childPath);
      }
    }
  }

  // Names may not contain '/' because reference paths use it as the separator. Siblings with equal
  // names are accepted. The root's name is checked here as well.
  static std::string ChildName(const JTokenPtr& t, const std::string& parent, int index) {
    if (!t->IsObject())
      throw LayoutError{"node " + parent + " child " + std::to_string(index) +
                        ": must be an object"};
    auto n = t->Item("name");
    if (!n->IsString() || n->AsString().empty() || n->AsString().find('/') != std::string::npos)
      throw LayoutError{"node " + parent + " child " + std::to_string(index) +
                        ": needs a \"name\" string without '/'"};
    return n->AsString();
  }

  // Runs after the whole tree is built, so a reference can point forwards or upwards. Paths start
  // below the root, as in "Panel/Icon"; an empty path or "." means the root itself. The first path
  // that leads nowhere fails the whole layout.
  void ResolveRefs() {
    for (auto& r : refs) {
      GameObject* target = nullptr;
      if (r.path.empty() || r.path == ".") {
        target = root;
      } else if (RectTransform* t = root->transform().Find(r.path)) {
        target = &t->gameObject();
      }
      if (!target)
        throw LayoutError{"node " + r.node + ": field \"" + r.field + "\" names \"" + r.path +
                          "\", which is not in the layout"};
      r.slot.set(target);
    }
  }
};

// Binary mode keeps the bytes as they are, without newline translation. An empty file gives an
// empty string, which differs from the missing value for a file that cannot be opened.
std::optional<std::string> ReadExact(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct SourceState {
  LayoutLoader::Source source;
  std::string root;
};
// The state is created on the first call, so the setters also work during the static
// initialisation of other files.
SourceState& Sources() {
  static SourceState s;
  return s;
}

}  // namespace

class LayoutReader {
 public:
  // Either attaches a complete tree or attaches nothing: the parent's container is not touched
  // until parsing, building, references and OnFieldsLoaded have all succeeded.
  static LayoutResult Build(std::string_view json, const std::string& where, GameObject* parent) {
    LayoutResult result;
    JTokenPtr doc;
    try {
      doc = JToken::Parse(json);
    } catch (const std::exception& e) {
      return Fail(where, std::string("not valid JSON: ") + e.what());
    }
    if (!doc || !doc->IsObject())
      return Fail(where, "the layout must be one JSON object (the root node)");
    Builder b;
    // Owns the tree until it is attached, so returning from a catch clause below destroys whatever
    // was built so far.
    std::unique_ptr<GameObject> holder;
    try {
      std::string name = Builder::ChildName(doc, "(root)", 0);
      // Built detached and suspended: no hook runs before the tree is whole.
      holder.reset(new GameObject(name));
      holder->suspended_ = true;
      // BuildNode reads "rect" into the transform, so the root needs its RectTransform before that
      // call.
      holder->rect_ = holder->AddComponent<RectTransform>();
      b.root = holder.get();
      b.BuildNode(doc, holder.get(), name);
      // References come before OnFieldsLoaded, so that a component finds its targets set when that
      // call reaches it.
      b.ResolveRefs();
      for (Component* c : b.made) c->OnFieldsLoaded();
    } catch (const LayoutError& e) {
      return Fail(where, e.message);
    } catch (const std::exception& e) {
      return Fail(where, e.what());
    }
    // Taken before the move below, which leaves holder empty.
    GameObject* raw = holder.get();
    raw->parent_ = parent;
    Scene::Ins().ContainerOf(parent).push_back(std::move(holder));
    // Released only after the parent is set and the container owns the tree, so that whatever
    // RefreshActive starts finds the object in its final place.
    raw->suspended_ = false;
    raw->RefreshActive();
    result.root = raw;
    return result;
  }

  static LayoutResult Fail(const std::string& where, const std::string& why) {
    LayoutResult r;
    r.error = "layout " + where + ": " + why;
    Log::Error("[UI] " + r.error);
    return r;
  }
};

std::optional<std::string> LayoutLoader::ReadFile(const std::string& file) {
  if (auto text = ReadExact(file)) return text;
  // One file serves names that differ only in case ("UI/AlphaBG" and
  // "UI/AlphaBg"), which also keeps the tree usable on file systems that
  // ignore case. The exact name wins; otherwise the first match in name order.
  std::filesystem::path p(file);
  // With an error code, a directory that does not exist yields an empty loop and so no match,
  // instead of an exception.
  std::error_code ec;
  std::string want = p.filename().string();
  std::vector<std::string> matches;
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path(), ec)) {
    std::string name = e.path().filename().string();
    if (base::EqualsNoCase(name, want) && e.is_regular_file(ec)) matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  // Directory iteration has no defined order, so sorting makes the choice the same on every run.
  std::sort(matches.begin(), matches.end());
  return ReadExact((p.parent_path() / matches.front()).string());
}

void LayoutLoader::SetSource(Source source) { Sources().source = std::move(source); }
void LayoutLoader::SetRootDirectory(std::string dir) { Sources().root = std::move(dir); }

// A source that has been set replaces the directory completely: if it returns nothing, no file is
// tried. Otherwise root "data" and path "UI/Main" read "data/UI/Main.json". With neither set, the
// load fails as "no such layout".
LayoutResult LayoutLoader::Load(const std::string& path, GameObject* parent) {
  std::optional<std::string> text;
  if (Sources().source) {
    text = Sources().source(path);
  } else if (!Sources().root.empty()) {
    text = ReadFile(Sources().root + "/" + path + ".json");
  }
  if (!text) return LayoutReader::Fail(path, "no such layout");
  return FromText(*text, path, parent);
}

LayoutResult LayoutLoader::FromText(std::string_view json, const std::string& where,
                                    GameObject* parent) {
  return LayoutReader::Build(json, where, parent);
}

// ---------------------------------------------------------------- writing

namespace {

// Climbs from the target and puts each name in front, leaving out the root's own name, so the
// result is what ResolveRefs looks up. The root itself needs ".", because an empty result stands
// for a target outside the subtree.
std::string RelativePath(const GameObject* root, const GameObject* target) {
  if (target == root) return ".";
  std::string path;
  for (const GameObject* o = target; o; o = o->parentObject()) {
    if (o == root) return path;
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return {};  // outside the subtree
}

std::string Hex(const Color& c) {
  Color32 k = c.To32();
  char buf[16];
  // Writes two digits per channel, always with alpha, in a form that Reader::Colour accepts. The
  // nine characters and the terminator fit in the buffer.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", k.r, k.g, k.b, k.a);
  return buf;
}

// Counterpart of Reader for the same Fields methods. The parameters are mutable references because
// the visitor interface is shared with reading; the methods here do not change them.
class Writer final : public FieldVisitor {
 public:
  Writer(JObjectPtr out, const GameObject* root) : out_(std::move(out)), root_(root) {}
  void Bool(const char* n, bool& v) override { out_->Add(n, v); }
  void Int(const char* n, int& v) override { out_->Add(n, static_cast<int32_t>(v)); }
  void Float(const char* n, float& v) override { out_->Add(n, v); }
  void String(const char* n, std::string& v) override { out_->Add(n, v); }
  void Vec2(const char* n, Vector2& v) override { out_->Add(n, std::vector<float>{v.x, v.y}); }
  void Vec3(const char* n, Vector3& v) override { out_->Add(n, std::vector<float>{v.x, v.y, v.z}); }
  void Colour(const char* n, Color& v) override { out_->Add(n, Hex(v)); }
  void Strings(const char* n, std::vector<std::string>& v) override { out_->Add(n, v); }
  void Reference(const char* n, const RefSlot& slot) override {
    GameObject* t = slot.get();
    std::string p = t ? RelativePath(root_, t) : std::string();
    // An unset reference and one that leads out of the written subtree both become null, so the
    // latter is empty after loading.
    if (p.empty())
      out_->Put(n, json::JNull::New());
    else
      out_->Add(n, p);
  }
  void EnumNamed(const char* n, int& v, const std::vector<const char*>& names) override {
    // A value without a name is left out, as Reader accepts nothing but listed names; on loading,
    // the component's default then applies.
    if (v >= 0 && v < static_cast<int>(names.size())) out_->Add(n, std::string(names[v]));
  }

 private:
  JObjectPtr out_;
  const GameObject* root_;
};

// Writes a node and, recursively, its children. Active state, tag and layer appear only when they
// differ from true, empty and 0, since BuildNode leaves them alone when they are missing.
JObjectPtr WriteNode(const GameObject& o, const GameObject& root) {
  JObjectPtr node = JObject::New();
  node->Add("name", o.name());
  if (!o.activeSelf()) node->Add("active", false);
  if (!o.tag().empty()) node->Add("tag", o.tag());
  if (o.layer() != 0) node->Add("layer", static_cast<int32_t>(o.layer()));
  JObjectPtr rect = JObject::New();
  Writer rw(rect, &root);
  o.transform().Fields(rw);
  node->Put("rect", rect);
  auto comps = json::JArray::New();
  for (const auto& c : o.components()) {
    // The transform has been written under "rect", and BuildNode rejects it among the components.
    if (c.get() == &o.transform()) continue;
    JObjectPtr co = JObject::New();
    co->Add("type", std::string(c->TypeName()));
    Writer w(co, &root);
    c->Fields(w);
    comps->Add(co);
  }
  if (comps->Count() > 0) node->Put("components", comps);
  auto kids = json::JArray::New();
  // Children already marked as destroyed can still be in the list and must not end up in the file.
  for (const auto& ch : o.children())
    if (!ch->destroyed()) kids->Add(WriteNode(*ch, root));
  if (kids->Count() > 0) node->Put("children", kids);
  return node;
}

}  // namespace

std::string LayoutLoader::ToText(const GameObject& root) {
  // The same object is the starting node and the base of all reference paths, so the text can be
  // loaded under any parent.
  return WriteNode(root, root)->ToFormatString();
}

}  // namespace xq::runtime
