#pragma once

#include <string>
#include <string_view>

#include "runtime/core/TestDriver.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/RenderBackend.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

// Runs the scene headless for a test: a fresh frame loop on a test clock, a
// fresh scene, and a recording backend of the given screen size. It taps
// widgets by path, types, presses keys, steps frames and reads back what a
// widget shows. Everything is torn down again when it goes.
class UiTestDriver {
 public:
  explicit UiTestDriver(int width = 720, int height = 1280, double frameSeconds = 1.0 / 60);
  ~UiTestDriver();
  UiTestDriver(const UiTestDriver&) = delete;
  UiTestDriver& operator=(const UiTestDriver&) = delete;

  TestDriver& time() { return time_; }
  TestClock& clock() { return time_.clock(); }
  HeadlessBackend& backend() { return backend_; }
  Scene& scene() { return Scene::Ins(); }
  EventSystem& events() { return Scene::Ins().eventSystem(); }

  void Step(double dt = -1) { time_.Step(dt); }
  void Steps(int n) { time_.Steps(n); }
  void Run(double seconds) { time_.Run(seconds); }

  // An object by path from a scene root ("Canvas/Dialog/Ok"), active or not.
  GameObject* Find(std::string_view path) const;
  // Presses and releases at the centre of the object at `path` and runs the
  // frame; false (and a logged reason) when there is no active object there.
  bool Tap(std::string_view path);
  // Presses and releases at a window point (pixels, y downwards) and runs the frame.
  void TapAt(float x, float y);
  // Drags from one window point to another in `steps` moves, one frame each.
  void Drag(float x0, float y0, float x1, float y1, int steps = 5);
  // Types text into the selected input field and runs the frame.
  void Type(const std::string& utf8);
  // Presses and releases a key within one frame and runs it.
  void Press(KeyCode key);
  // What the widget at `path` shows: an input field's text, else the text of
  // the first label on or below it; empty when there is none.
  std::string TextOf(std::string_view path) const;
  // Active in the hierarchy (shown, unless faded out by a canvas group).
  bool IsShown(std::string_view path) const;
  // The window point at the centre of an object, as of the last layout.
  Vector2 ScreenCentre(const GameObject& obj) const;
  const DrawList& LastFrame() const { return backend_.LastFrame(); }

 private:
  TestDriver time_;
  HeadlessBackend backend_;
};

}  // namespace xq::runtime
