/*
 * Plays user input into the scene from code and reads back what the UI shows. Actions inject
 * events through events() and then call Step, while objects are looked up by a slash-separated
 * path. The scene is global and is reset on construction and destruction, so two drivers must not
 * be alive at once.
 */
#include "runtime/scene/UiTestDriver.h"

#include "runtime/core/Log.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {

UiTestDriver::UiTestDriver(int width, int height, double frameSeconds)
    : time_(frameSeconds), backend_(width, height) {
  Scene::Reset().SetBackend(&backend_);
}

UiTestDriver::~UiTestDriver() {
  // backend_ is a member and dies with the driver, so the scene must let go of its pointer first.
  Scene::Ins().SetBackend(nullptr);
  Scene::Reset();
}

GameObject* UiTestDriver::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : Scene::Ins().roots()) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so a failed lookup under one moves on to the next.
    if (auto* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

Vector2 UiTestDriver::ScreenCentre(const GameObject& obj) const {
  Rect r = obj.transform().WorldRect();
  Vector2 c = r.center();
  // World y grows upwards and pointer y downwards: on a screen 720 high, a centre at y 100 becomes
  // 620.
  return {c.x, static_cast<float>(backend_.ScreenHeight()) - c.y};
}

bool UiTestDriver::Tap(std::string_view path) {
  // Brings the rectangles up to date first, since the tap point is computed from them.
  Scene::Ins().LayoutNow();
  GameObject* o = Find(path);
  if (!o || !o->activeInHierarchy()) {
    Log::Error("[UI] tap: no active object at " + std::string(path));
    return false;
  }
  Vector2 c = ScreenCentre(*o);
  TapAt(c.x, c.y);
  return true;
}

void UiTestDriver::TapAt(float x, float y) {
  events().InjectPointerDown(x, y);
  // Press and release are both injected before the single Step, unlike in Drag, which steps
  // between them.
  events().InjectPointerUp(x, y);
  Step();
}

void UiTestDriver::Drag(float x0, float y0, float x1, float y1, int steps) {
  events().InjectPointerDown(x0, y0);
  Step();
  // At least one step, so the division below is never by zero; 4 steps from 0 to 100 visit 25, 50,
  // 75 and 100.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; i++) {
    float t = static_cast<float>(i) / steps;
    events().InjectPointerMove(Lerp(x0, x1, t), Lerp(y0, y1, t));
    Step();
  }
  events().InjectPointerUp(x1, y1);
  Step();
}

void UiTestDriver::Type(const std::string& utf8) {
  events().InjectText(utf8);
  Step();
}

void UiTestDriver::Press(KeyCode key) {
  events().InjectKey(key, true);
  events().InjectKey(key, false);
  Step();
}

std::string UiTestDriver::TextOf(std::string_view path) const {
  GameObject* o = Find(path);
  if (!o) return {};
  if (auto* f = o->GetComponent<InputField>()) return f->text();
  if (auto* t = o->GetComponentInChildren<Text>(true)) return t->text();
  return {};
}

bool UiTestDriver::IsShown(std::string_view path) const {
  GameObject* o = Find(path);
  return o && o->activeInHierarchy();
}

}  // namespace xq::runtime
