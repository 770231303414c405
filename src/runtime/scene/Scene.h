#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/scene/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RenderBackend.h"

namespace xq::runtime {

class EventSystem;

// The live scene: owns the root objects, runs the components' per-frame
// hooks, lays the canvases out and emits their draw list. One process-wide
// instance (Ins); tests replace it with Reset. Its per-frame work sits on the
// FrameLoop phases: Update (Start and Update hooks), LateUpdate (LateUpdate
// hooks, then the layout pass), EndOfFrame (deferred destroys and scene
// loads), Draw (the draw list to the backend). Input is routed by its
// EventSystem in the Input phase.
class Scene {
 public:
  static Scene& Ins();
  // Destroys every object of the current scene (running their hooks) and
  // installs a fresh scene on the current FrameLoop::Ins().
  static Scene& Reset();

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Registers the per-frame work on FrameLoop::Ins(). Ins does it on first
  // use and again whenever the frame loop it was attached to has gone.
  void AttachToLoop();

  // --- display ---
  // The backend that paints frames and measures text (not owned; may be null,
  // then nothing is drawn and text uses the fixed measurer).
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }
  const TextMeasurer& measurer() const;
  int ScreenWidth() const;
  int ScreenHeight() const;
  // Size used when there is no backend.
  void SetScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  // The safe area in pixels, y upwards; the whole screen unless set.
  Rect SafeArea() const;
  void SetSafeArea(std::optional<Rect> r) { safeArea_ = r; }

  // --- objects ---
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // --- scene loads ---
  // A scene is a function that builds its objects (usually from a layout).
  void RegisterScene(const std::string& name, std::function<void()> build);
  // At the end of the frame: destroys every root not kept across loads, then
  // builds the named scene (an unknown name logs and builds nothing).
  void LoadScene(const std::string& name);
  // Reloads the current scene.
  void ReloadScene() { LoadScene(sceneName_); }

  // --- per-frame work, public for tests and benchmarks ---
  void RunUpdate();
  void RunLateUpdate();
  // Lays out every canvas now (canvas sizes, layout groups, fitters).
  void LayoutNow();
  // Fills `list` with the current frame of every canvas.
  void BuildDrawList(DrawList& list);
  // Runs destroys and a pending scene load now.
  void FlushDestroys();

  EventSystem& eventSystem() { return *events_; }
  const DrawList& lastDrawList() const { return drawList_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class RectTransform;
  friend class EventSystem;
  friend class LayoutReader;

  void RegisterComponent(Component* c) { live_.emplace_back(c); }
  void QueueDestroy(GameObject* obj);
  void QueueDestroy(Component* c);
  void Clear();
  std::vector<std::unique_ptr<GameObject>>& ContainerOf(GameObject* parent);
  std::vector<GameObject*> SortedCanvasRoots() const;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<Component>> live_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponents_;
  std::map<std::string, std::function<void()>> scenes_;
  std::optional<std::string> pendingLoad_;
  std::string sceneName_;
  RenderBackend* backend_ = nullptr;
  int width_ = 720, height_ = 1280;
  std::optional<Rect> safeArea_;
  std::unique_ptr<EventSystem> events_;
  DrawList drawList_;
  std::weak_ptr<char> loopProbe_;
  Lifetime life_;
};

// The engine's screen queries, answered by the current scene.
struct Screen {
  static int width() { return Scene::Ins().ScreenWidth(); }
  static int height() { return Scene::Ins().ScreenHeight(); }
  static Rect safeArea() { return Scene::Ins().SafeArea(); }
};

}  // namespace xq::runtime
