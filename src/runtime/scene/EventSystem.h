#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/Math.h"

namespace xq::runtime {

// Routes pointer and key input to the scene. Input arrives through the
// Inject calls (the window backend or a test) and is queued; Process runs it
// in the frame loop's Input phase.
class EventSystem {
 public:
  // Pixel distance a press must move before it becomes a drag.
  static constexpr float kDragThreshold = 10;

  // Window coordinates: pixels from the top-left corner, y downwards.
  void InjectPointerDown(float x, float y, int pointerId = 0);
  void InjectPointerMove(float x, float y, int pointerId = 0);
  void InjectPointerUp(float x, float y, int pointerId = 0);
  // A wheel turn at a window point, in notches: y > 0 away from the user
  // (up), x > 0 to the right.
  void InjectScroll(float x, float y, Vector2 delta);
  void InjectKey(KeyCode key, bool down);
  void InjectText(const std::string& utf8);

  // Runs the queued input (the Input phase).
  void Process();

  // The topmost object that takes hits at a world point (y upwards), or
  // nullptr. Respects canvas order, canvas groups that block raycasts, masks
  // and each graphic's raycast flag.
  GameObject* Raycast(Vector2 worldPoint) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj);

  // Keys of this frame (what the engine's Input.GetKey* answer).
  bool GetKey(KeyCode k) const { return held_.count(k) > 0; }
  bool GetKeyDown(KeyCode k) const { return downThisFrame_.count(k) > 0; }
  bool GetKeyUp(KeyCode k) const { return upThisFrame_.count(k) > 0; }
  // A pointer was released in this frame.
  bool GetPointerUp() const { return pointerUpThisFrame_; }
  const std::string& inputString() const { return textThisFrame_; }
  Vector2 mousePosition() const { return mouse_; }

  // Every key press and release, for the focus system; runs in the Input phase.
  Event<KeyCode, bool> onKey;

 private:
  struct Item {
    enum Kind { Down, Move, Up, Scroll, Key, Text } kind = Down;
    Vector2 pos;
    int pointerId = 0;
    Vector2 delta;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string text;
  };
  Item& Push(Item::Kind kind, Vector2 pos, int id);
  Vector2 ToWorld(float x, float y) const;
  PointerEventData& Pointer(int id);
  void HandleDown(PointerEventData& p);
  void HandleMove(PointerEventData& p);
  void HandleUp(PointerEventData& p);

  std::deque<Item> queue_;
  std::vector<PointerEventData> pointers_;
  std::set<KeyCode> held_, downThisFrame_, upThisFrame_;
  bool pointerUpThisFrame_ = false;
  std::string textThisFrame_;
  Vector2 mouse_;
  Ref<GameObject> selected_;
};

// Sends a pointer click to the object's click handlers (what a remote's
// confirm key does to the focused control); false when it has none.
bool ExecutePointerClick(GameObject* obj);

}  // namespace xq::runtime
