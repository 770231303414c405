/*
 * Switches parts of the UI between two sets of values or objects, one per screen shape. Start
 * registers an adaptor with the manager, which calls ApplyConfig at once and again on a turn;
 * ApplyConfig asks for the current shape itself, so it can be called at other times too. Fields
 * connects the values to a layout's reader or writer, with rectangle and grid configs passing
 * through as JSON text. ScaleTools stands apart: it does its work in Start and does not register
 * with the manager.
 */
#include "framework/ui/fit/ComponentAdaptor.h"

#include <string>

#include "framework/ui/fit/AdaptorManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/ScrollList.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;

using runtime::FieldVisitor;
using runtime::GameObject;

namespace {

// A config kept in a layout as its JSON text: the writer gets the current
// text, and text from a reader replaces the config when it parses as an
// object (otherwise the config is kept and the reason logged).
template <class Config>
void ConfigField(FieldVisitor& v, const char* name, Config& cfg) {
  // One code path serves both directions. A writer leaves text as it is, so the comparison below
  // ends the call; a reader that supplies different text goes on to the parse.
  std::string before = cfg.ToJson()->ToString();
  std::string text = before;
  v.String(name, text);
  if (text == before) return;
  JObjectPtr obj = JObject::OptParse(text, nullptr);
  if (!obj) {
    runtime::Log::Warning(std::string("[UI] layout adaptor: ") + name +
                          " is not a JSON object; kept as it was");
    return;
  }
  // Builds a fresh config instead of merging into the old one. Text such as {"pivot":[0.5,1]} sets
  // the pivot and returns the other fields to their defaults, not to what cfg held before.
  cfg = Config(*obj);
}

void SetShown(const runtime::Ref<GameObject>& obj, bool on) {
  if (GameObject* o = obj.get()) o->SetActive(on);
}

// The rows of a list: the runtime's virtualised list, or a component that
// implements ISimpleScroller.
ISimpleScroller::DataList RowsOf(runtime::Component* c) {
  // An ISimpleScroller hands out its own shared list, whereas the runtime's list is copied into a
  // new vector. The result is null when c is neither kind, and may be null if Data() returns that.
  if (auto* s = dynamic_cast<ISimpleScroller*>(c)) return s->Data();
  if (auto* s = dynamic_cast<runtime::SimpleScroller*>(c))
    return std::make_shared<std::vector<std::any>>(s->Datas());
  return nullptr;
}

// rows must not be null, since the runtime branch dereferences it; ApplyConfig tests for that
// first. An ISimpleScroller receives the shared pointer itself.
void GiveRows(runtime::Component* c, const ISimpleScroller::DataList& rows) {
  if (auto* s = dynamic_cast<ISimpleScroller*>(c))
    s->SetDatas(rows);
  else if (auto* s = dynamic_cast<runtime::SimpleScroller*>(c))
    s->SetDatas(*rows);
}

bool IsList(runtime::Component* c) {
  return dynamic_cast<ISimpleScroller*>(c) || dynamic_cast<runtime::SimpleScroller*>(c);
}

// A layout slot for a list component (see RowsOf): a layout names the
// object, and the slot takes its first list.
runtime::RefSlot ScrollerSlot(runtime::Ref<runtime::Component>& ref) {
  runtime::RefSlot slot = runtime::SlotFor(ref);
  // Replaces the setter that SlotFor supplies. It captures ref by reference, so the slot must not
  // outlive the component that owns the reference.
  slot.set = [&ref](GameObject* o) {
    // Cleared first, so naming an object without a list leaves the slot empty instead of keeping
    // the former list.
    ref.reset();
    if (!o) return;
    for (const auto& c : o->components())
      if (IsList(c.get())) {
        ref = runtime::Ref<runtime::Component>(c.get());
        return;
      }
  };
  return slot;
}

}  // namespace

void ComponentAdaptor::Start() { AdaptorManager::Instance().Register(this); }

void ComponentAdaptor::OnDestroy() {
  // Uses Existing rather than Instance, so that destroying an adaptor during shutdown does not
  // create a new manager just to leave it.
  if (AdaptorManager* m = AdaptorManager::Existing()) m->Remove(this);
}

// --- rectangle transform ---

const RectTransformAdaptConfig& RectTransformAdaptor::CurrentConfig() const {
  return AdaptorManager::IsLandscape() ? LandscapeConfig : PortraitConfig;
}

void RectTransformAdaptor::ApplyConfig() { CurrentConfig().ApplyTo(transform()); }

void RectTransformAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  ConfigField(v, "LandscapeConfig", LandscapeConfig);
  ConfigField(v, "PortraitConfig", PortraitConfig);
}

// --- grid layout ---

const LayoutAdaptorConfig& LayoutAdaptor::CurrentConfig() const {
  return AdaptorManager::IsLandscape() ? LandscapeConfig : PortraitConfig;
}

runtime::GridLayoutGroup* LayoutAdaptor::Grid() {
  // Looked up on first use and again whenever the reference is empty, so a grid added after this
  // adaptor started is picked up by the next apply.
  if (!component_)
    component_ = runtime::Ref<runtime::GridLayoutGroup>(GetComponent<runtime::GridLayoutGroup>());
  return component_.get();
}

void LayoutAdaptor::ApplyConfig() {
  if (auto* g = Grid()) CurrentConfig().ApplyTo(*g);
}

void LayoutAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  ConfigField(v, "LandscapeConfig", LandscapeConfig);
  ConfigField(v, "PortraitConfig", PortraitConfig);
}

// --- layout element ---

const std::optional<LayoutElementConfig>& LayoutElementAdaptor::CurrentConfig() const {
  return AdaptorManager::IsLandscape() ? LandscapeConfig : PortraitConfig;
}

void LayoutElementAdaptor::ApplyConfig() {
  const auto& cfg = CurrentConfig();
  // No config for this shape means hands off: ignoreLayout keeps whatever value it has, including
  // one set for the other shape.
  if (!cfg) return;
  if (!component_)
    component_ = runtime::Ref<runtime::LayoutElement>(GetComponent<runtime::LayoutElement>());
  if (auto* e = component_.get()) e->ignoreLayout = cfg->isIgnore;
}

void LayoutElementAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  // Stored as 1 (ignore), 0 (take part) or -1 (no config for that shape).
  auto field = [&v](const char* name, std::optional<LayoutElementConfig>& cfg) {
    int n = cfg ? (cfg->isIgnore ? 1 : 0) : -1;
    v.Int(name, n);
    // Reading is looser than writing. A negative number clears the config and a nonzero positive
    // one means ignore, so 2 is accepted and would be written back as 1.
    if (n < 0)
      cfg.reset();
    else {
      cfg = LayoutElementConfig();
      cfg->isIgnore = n != 0;
    }
  };
  field("LandscapeIgnore", LandscapeConfig);
  field("PortraitIgnore", PortraitConfig);
}

// --- borders ---

void BorderAdaptor::ApplyConfig() {
  bool landscape = AdaptorManager::IsLandscape();
  SetShown(edge, landscape);
  SetShown(bottom, !landscape);
}

void BorderAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  v.Reference("bottom", runtime::SlotFor(bottom));
  v.Reference("edge", runtime::SlotFor(edge));
}

// --- scroll layouts ---

void ScrollAdaptor::ApplyConfig() {
  // Both layouts are required. With one missing, hiding the other on a turn would leave nothing to
  // scroll; BorderAdaptor, by contrast, toggles its two objects independently.
  if (!LandscapeLayout || !PortraitLayout) return;
  bool landscape = AdaptorManager::IsLandscape();
  SetShown(LandscapeLayout, landscape);
  SetShown(PortraitLayout, !landscape);
}

void ScrollAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  v.Reference("LandscapeLayout", runtime::SlotFor(LandscapeLayout));
  v.Reference("PortraitLayout", runtime::SlotFor(PortraitLayout));
}

// --- scroll lists ---

ISimpleScroller* SimplerScrollAdaptor::SimpleScroller() const {
  const auto& ref = AdaptorManager::IsLandscape() ? Landscape : Portrait;
  if (auto* own = dynamic_cast<ISimpleScroller*>(ref.get())) return own;
  auto* list = dynamic_cast<runtime::SimpleScroller*>(ref.get());
  if (!list) return nullptr;
  // The one view object is pointed at the current list on each such call. A pointer kept from
  // before a turn may therefore serve the other list after the next call, so callers should ask
  // again instead of storing it.
  runtimeView_.list = runtime::Ref<runtime::SimpleScroller>(list);
  return &runtimeView_;
}

void SimplerScrollAdaptor::ApplyConfig() {
  runtime::Component* land = Landscape.get();
  runtime::Component* port = Portrait.get();
  // IsList is false for null, so this covers unset references as well as components of the wrong
  // kind, and the dereferences below rely on it.
  if (!IsList(land) || !IsList(port)) return;
  bool landscape = AdaptorManager::IsLandscape();
  // Rows come from the list of the other shape and go to the current one before visibility
  // changes. A null result leaves the target's rows alone.
  if (auto data = RowsOf(landscape ? port : land)) GiveRows(landscape ? land : port, data);
  (landscape ? Landscape : Portrait)->gameObject().SetActive(true);
  (landscape ? Portrait : Landscape)->gameObject().SetActive(false);
}

void SimplerScrollAdaptor::Fields(FieldVisitor& v) {
  ComponentAdaptor::Fields(v);
  v.Reference("Landscape", ScrollerSlot(Landscape));
  v.Reference("Portrait", ScrollerSlot(Portrait));
}

// --- scale to parent ---

void ScaleTools::Start() {
  // An unset rect means fitting this element to its own parent, and that replaces parentRect too.
  // A layout that sets rect must therefore set parentRect as well, or the check below ends the
  // fit.
  if (!rect) {
    rect = runtime::Ref<runtime::RectTransform>(&transform());
    parentRect = runtime::Ref<runtime::RectTransform>(transform().parent());
  }
  if (!rect || !parentRect) {
    runtime::Log::Warning("[UI] ScaleTools on " + name() + ": no parent rectangle to fit to");
    return;
  }
  float own = rect->sizeDelta().y;
  if (own == 0) {
    // A zero height would give an infinite scale.
    runtime::Log::Warning("[UI] ScaleTools on " + name() +
                          ": the element has no height; left as it is");
    return;
  }
  // With a parent 1080 high and an element 540 high, scale is 2. ScaleObject then doubles the
  // present local scale; otherwise a size of 300 by 540 becomes 600 by 1080. The computed value
  // overwrites any scale read from a layout.
  scale = parentRect->rect().height / own;
  if (ScaleObject)
    rect->SetLocalScale(rect->localScale() * scale);
  else
    rect->SetSizeDelta(rect->sizeDelta() * scale);
}

void ScaleTools::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("rect", runtime::SlotFor(rect));
  v.Reference("parentRect", runtime::SlotFor(parentRect));
  v.Float("scale", scale);
  v.Bool("ScaleObject", ScaleObject);
}

// A new concrete adaptor needs its own line here; ComponentAdaptor is abstract and has none.
void RegisterAdaptorComponents() {
  using runtime::ComponentRegistry;
  ComponentRegistry::Register<AdaptorManager>();
  ComponentRegistry::Register<RectTransformAdaptor>();
  ComponentRegistry::Register<LayoutAdaptor>();
  ComponentRegistry::Register<LayoutElementAdaptor>();
  ComponentRegistry::Register<BorderAdaptor>();
  ComponentRegistry::Register<ScrollAdaptor>();
  ComponentRegistry::Register<SimplerScrollAdaptor>();
  ComponentRegistry::Register<ScaleTools>();
}

}  // namespace xq::framework
