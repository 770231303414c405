/*
 * Turns a template name into a live screen. UITemplates builds the template object from
 * process-wide sources and builders or from a layout file; each stack keeps what it built under an
 * inactive child, and Cover, Overlay and Spawn pass the kept template on to the stack and pool
 * code that works with object pointers. The references behind AppStacks also live here, so shared
 * code can reach the app's stacks without owning them.
 */
#include "framework/ui/UIMod.h"

#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

namespace {

struct TemplateRegistry {
  std::vector<UITemplates::Source> sources;
  std::map<std::string, UITemplates::Builder> builders;
};

// Built on first use, so a registration made during static initialisation finds it ready whatever
// the order of the source files.
TemplateRegistry& Registry() {
  static TemplateRegistry r;
  return r;
}

// "UI/CommonDialog" gives "CommonDialog"; a name without a slash comes back whole.
std::string LastPart(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

Ref<UIMod<>>& MenuRef() {
  static Ref<UIMod<>> r;
  return r;
}
Ref<UIMod<>>& TipRef() {
  static Ref<UIMod<>> r;
  return r;
}

}  // namespace

void UITemplates::AddSource(Source source) { Registry().sources.push_back(std::move(source)); }

void UITemplates::Register(const std::string& name, Builder build) {
  Registry().builders[name] = std::move(build);
}

void UITemplates::Clear() {
  Registry().sources.clear();
  Registry().builders.clear();
}

GameObject* UITemplates::Build(const std::string& name, GameObject& holder) {
  for (auto& s : Registry().sources)
    if (GameObject* t = s(name, holder)) return t;
  auto it = Registry().builders.find(name);
  if (it != Registry().builders.end()) {
    GameObject* root = GameObject::Create(LastPart(name), &holder);
    it->second(*root);
    return root;
  }
  // Otherwise the layout file of that name.
  return runtime::LayoutLoader::Load(name, &holder).root;
}

GameObject* UIMod<void>::Holder() {
  if (!holder_) {
    GameObject* h = GameObject::Create("Templates", &gameObject());
    h->SetActive(false);
    holder_ = Ref<GameObject>(h);
  }
  return holder_.get();
}

GameObject* UIMod<void>::GetPrefab(const std::string& name) {
  // An entry counts only while its object is alive. After the template has been destroyed the name
  // is built again and the entry overwritten.
  if (auto it = templates_.find(name); it != templates_.end() && it->second)
    return it->second.get();
  GameObject* t = UITemplates::Build(name, *Holder());
  if (!t) {
    Log::Error("[UI] no screen template named " + name);
    return nullptr;
  }
  templates_[name] = Ref<GameObject>(t);
  return t;
}

std::vector<GameObject*> UIMod<void>::Resolve(const std::vector<std::string>& names) {
  std::vector<GameObject*> out;
  out.reserve(names.size());
  // A name that fails stays in the list as null, which makes the stack refuse the whole group
  // instead of showing part of it.
  for (const auto& n : names) out.push_back(GetPrefab(n));
  return out;
}

GameObject* UIMod<void>::Spawn(const std::string& name) { return UIPool::Spawn(GetPrefab(name)); }

Ref<UIGroup> UIMod<void>::Cover(const std::vector<std::string>& names, bool, const UIArgs& args) {
  return UIStack::Cover(Resolve(names), false, args);
}

Ref<UIGroup> UIMod<void>::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
  return UIStack::Overlay(Resolve(names), args);
}

void AppStacks::SetMenu(UIMod<>* stack) { MenuRef() = Ref<UIMod<>>(stack); }
void AppStacks::SetTip(UIMod<>* stack) { TipRef() = Ref<UIMod<>>(stack); }
UIMod<>* AppStacks::Menu() { return MenuRef().get(); }
UIMod<>* AppStacks::Tip() { return TipRef().get(); }

}  // namespace xq::framework
