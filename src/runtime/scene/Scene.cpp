/*
 * Runs the live scene's frame work as callbacks on the frame loop. Components registered in live_
 * get their hooks in index order, and layout follows the late hooks so that the draw list sees
 * their changes. Destroys and scene loads are only queued during a frame; FlushDestroys carries
 * them out between late update and drawing. Weak handles in live_ and in both queues let a hook
 * destroy other objects without leaving pointers that a later pass would follow.
 */
#include "runtime/scene/Scene.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/CanvasWalker.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"

namespace xq::runtime {

namespace {
std::unique_ptr<Scene>& Instance() {
  static std::unique_ptr<Scene> s;
  return s;
}
}  // namespace

Scene& Scene::Ins() {
  auto& s = Instance();
  // A new scene is not attached by its constructor. Its empty loopProbe_ counts as expired, so the
  // test below attaches it as well.
  if (!s) s = std::make_unique<Scene>();
  // A replaced frame loop took the scene's callbacks with it: attach again.
  if (s->loopProbe_.expired()) s->AttachToLoop();
  return *s;
}

Scene& Scene::Reset() {
  auto& s = Instance();
  if (s) s->Clear();  // hooks still see the old scene as current
  s = std::make_unique<Scene>();
  s->AttachToLoop();
  return *s;
}

Scene::Scene() : events_(std::make_unique<EventSystem>()) {}

Scene::~Scene() {
  // Objects are freed without hooks here; Reset runs them first.
  roots_.clear();
}

// Rereads the last root on each round, because hooks may add or remove roots. It ends only because
// DestroyImmediate takes the root out of roots_.
void Scene::Clear() {
  while (!roots_.empty()) GameObject::DestroyImmediate(roots_.back().get());
  live_.clear();
}

void Scene::AttachToLoop() {
  auto& loop = FrameLoop::Ins();
  auto owner = life_.Token();
  // The probe lives inside a callback, so it dies with the loop that holds it.
  auto probe = std::make_shared<char>(0);
  // Once this function returns, the copy captured by the Input callback keeps the probe alive, so
  // loopProbe_ expires when that callback is freed.
  loopProbe_ = probe;
  loop.AddCallback(
      FramePhase::Input, [this, probe] { events_->Process(); }, owner);
  loop.AddCallback(
      FramePhase::Update, [this] { RunUpdate(); }, owner);
  loop.AddCallback(
      FramePhase::LateUpdate, [this] { RunLateUpdate(); }, owner);
  loop.AddCallback(
      FramePhase::EndOfFrame, [this] { FlushDestroys(); }, owner);
  loop.AddCallback(
      FramePhase::Draw,
      [this] {
        // Built even without a backend, so lastDrawList() still holds the current frame.
        BuildDrawList(drawList_);
        if (backend_) backend_->Execute(drawList_);
      },
      owner);
}

const TextMeasurer& Scene::measurer() const {
  return backend_ ? backend_->Measurer() : DefaultTextMeasurer();
}

int Scene::ScreenWidth() const { return backend_ ? backend_->ScreenWidth() : width_; }
int Scene::ScreenHeight() const { return backend_ ? backend_->ScreenHeight() : height_; }

Rect Scene::SafeArea() const {
  if (safeArea_) return *safeArea_;
  return {0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

std::vector<std::unique_ptr<GameObject>>& Scene::ContainerOf(GameObject* parent) {
  return parent ? parent->children_ : roots_;
}

void Scene::RunUpdate() {
  // The count is fixed up front: with 5 entries and a Start that adds 2, the new ones wait for the
  // next frame. Indexing is needed because registering may reallocate live_.
  size_t n = live_.size();
  for (size_t i = 0; i < n; i++) {
    Component* c = live_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      if (!c->started_) {
        // Set before the call, so a Start that throws is not run again; the next frame goes on to
        // Update.
        c->started_ = true;
        c->Start();
        // Start may have destroyed or disabled the component, so the handle is checked before c is
        // used again.
        if (!live_[i] || !c->isActiveAndEnabled()) continue;
      }
      c->Update();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Scene] ") + c->TypeName() + " update failed: " + e.what());
    }
  }
  // Dead handles are dropped after the loop, since erasing inside it would shift the indices.
  std::erase_if(live_, [](const Ref<Component>& r) { return !r; });
}

void Scene::RunLateUpdate() {
  size_t n = live_.size();
  for (size_t i = 0; i < n; i++) {
    Component* c = live_[i].get();
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    try {
      c->LateUpdate();
    } catch (const std::exception& e) {
      Log::Error(std::string("[Scene] ") + c->TypeName() + " late update failed: " + e.what());
    }
  }
  LayoutNow();
}

void Scene::QueueDestroy(GameObject* obj) { destroyQueue_.emplace_back(obj); }

void Scene::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

void Scene::FlushDestroys() {
  // Destroys made by OnDestroy hooks join this same flush.
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    // Taken out of the member first, so a hook that queues another destroy does not grow the
    // vector being walked. The outer loop picks up the new entries.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      // A component queued twice reads as null the second time, because the first pass freed it.
      if (!c || c->destroying_) continue;
      GameObject& go = c->gameObject();
      try {
        if (c->onEnabled_) {
          c->onEnabled_ = false;
          c->OnDisable();
        }
        c->destroying_ = true;
        if (c->awoken_) c->OnDestroy();
      } catch (const std::exception& e) {
        Log::Error(std::string("[Scene] ") + c->TypeName() + " destroy hook failed: " + e.what());
      }
      // Repeated because a throwing OnDisable skips the assignment inside the try block.
      c->destroying_ = true;
      std::erase_if(go.components_,
                    [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) GameObject::DestroyImmediate(o);
  }
  if (pendingLoad_) {
    std::string name = std::move(*pendingLoad_);
    // Cleared before any hook or builder runs, so a LoadScene made by one of them stays pending
    // for the next flush.
    pendingLoad_.reset();
    for (size_t i = roots_.size(); i-- > 0;) {
      // One root's hooks may remove others, so the index is tested against the current size before
      // use.
      if (i < roots_.size() && !roots_[i]->persistent_)
        GameObject::DestroyImmediate(roots_[i].get());
    }
    sceneName_ = name;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
      Log::Error("[Scene] no scene named " + name);
    } else {
      try {
        it->second();
      } catch (const std::exception& e) {
        Log::Error("[Scene] building scene " + name + " failed: " + e.what());
      }
    }
  }
}

void Scene::RegisterScene(const std::string& name, std::function<void()> build) {
  scenes_[name] = std::move(build);
}

// Only records the name, so the last call before the flush wins.
void Scene::LoadScene(const std::string& name) { pendingLoad_ = name; }

// ---------------------------------------------------------------- UI passes

std::vector<GameObject*> Scene::SortedCanvasRoots() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_)
    if (r->activeInHierarchy() && r->GetComponent<Canvas>()) out.push_back(r.get());
  // The sort is stable: canvases with orders 1, 0, 1 come out as the second, first, third, keeping
  // root order among equals.
  std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
    return a->GetComponent<Canvas>()->sortingOrder() < b->GetComponent<Canvas>()->sortingOrder();
  });
  return out;
}

void Scene::LayoutNow() {
  float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
  for (GameObject* root : SortedCanvasRoots()) {
    auto* canvas = root->GetComponent<Canvas>();
    auto* scaler = root->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : 1;
    canvas->SetScaleFactor(s);
    RectTransform& t = root->transform();
    t.SetAnchorMin({0, 0});
    t.SetAnchorMax({0, 0});
    t.SetPivot({0.5f, 0.5f});
    // Dividing by the scale here and applying it below covers the screen exactly: 1440x2560 at
    // scale 2 gives a 720x1280 canvas.
    t.SetSizeDelta({w / s, h / s});
    t.SetLocalEulerAngles({});
    t.SetLocalScale({s, s, 1});
    t.SetAnchoredPosition({w / 2, h / 2});
    RunLayout(t);
  }
}

void Scene::BuildDrawList(DrawList& list) {
  list.Clear();
  float h = static_cast<float>(ScreenHeight());
  DrawContext ctx{list, 1, h, measurer()};
  CanvasWalker w{h, {}};
  for (GameObject* root : SortedCanvasRoots()) w.Draw(*root, ctx, 1);
}

}  // namespace xq::runtime
