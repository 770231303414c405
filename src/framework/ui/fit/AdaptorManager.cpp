/*
 * Polls the screen's shape once per update and re-applies the registered adaptors when it turns.
 * Adaptors are held through Refs that may go empty, so dead entries are swept out before a pass
 * and on removal. The live manager is recorded by Awake and cleared by OnDestroy, and Instance
 * makes one when there is none.
 */
#include "framework/ui/fit/AdaptorManager.h"

#include <algorithm>

#include "framework/ui/fit/ComponentAdaptor.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {

namespace {
runtime::Ref<AdaptorManager>& Live() {
  static runtime::Ref<AdaptorManager> live;
  return live;
}
}  // namespace

AdaptorManager& AdaptorManager::Instance() {
  if (AdaptorManager* m = Live().get()) return *m;
  auto* obj = runtime::GameObject::Create(kAutoName);
  runtime::GameObject::DontDestroyOnLoad(obj);
  // Live() is filled by the new component's Awake, not here.
  return *obj->AddComponent<AdaptorManager>();
}

AdaptorManager* AdaptorManager::Existing() { return Live().get(); }

bool AdaptorManager::IsLandscape() { return runtime::Screen::height() < runtime::Screen::width(); }

void AdaptorManager::Awake() { Live() = runtime::Ref<AdaptorManager>(this); }

void AdaptorManager::OnDestroy() {
  if (Live().get() == this) Live().reset();
}

void AdaptorManager::Update() {
  bool landscape = IsLandscape();
  if (landscape != currentState_) {
    OnChange();
    currentState_ = landscape;
  }
}

void AdaptorManager::OnChange() {
  std::erase_if(adaptors_, [](const runtime::Ref<ComponentAdaptor>& r) { return !r; });
  // Copy: an adaptor's apply may register or remove others.
  auto list = adaptors_;
  // Entries are tested again because an earlier apply in this pass may have destroyed a later
  // adaptor.
  for (auto& a : list)
    if (ComponentAdaptor* p = a.get()) p->ApplyConfig();
}

void AdaptorManager::Register(ComponentAdaptor* a) {
  if (!a) return;
  if (std::any_of(adaptors_.begin(), adaptors_.end(), [a](const auto& r) { return r.get() == a; }))
    return;
  adaptors_.emplace_back(a);
  a->ApplyConfig();
}

void AdaptorManager::Remove(ComponentAdaptor* a) {
  std::erase_if(adaptors_,
                [a](const runtime::Ref<ComponentAdaptor>& r) { return !r || r.get() == a; });
}

}  // namespace xq::framework
