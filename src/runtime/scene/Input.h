#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Math.h"

namespace xq::runtime {

// Key codes as the platform numbers them; the remote-control keys the focus
// system reads are among them.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  LineFeed = 10,  // some remotes send it for confirm
  Return = 13,
  Pause = 19,
  Escape = 27,  // the back key
  Space = 32,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Home = 278,
  End = 279,
  RightControl = 305,
  LeftControl = 306,
  Menu = 319,
  JoystickButton0 = 330,
  JoystickButton1 = 331,
  JoystickButton2 = 332,
  JoystickButton10 = 340,
  JoystickButton11 = 341,
};

// One pointer's state while it is routed. Positions are screen pixels with y
// upwards (world space).
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;
  int clickCount = 0;
  Ref<GameObject> pointerEnter;     // topmost object hit now
  Ref<GameObject> rawPointerPress;  // object hit at press
  Ref<GameObject> pointerPress;     // handler that took the press
  Ref<GameObject> pointerDrag;      // handler that takes the drag
};

// Pointer handlers a component implements to take part in routing. An event
// goes to the first object from the hit object upwards that has a handler
// for it.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&, Vector2 scrollDelta) = 0;
};
// Selection (the object that receives typed text and keys, an input field).
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKeyInput(KeyCode key) = 0;
};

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
  std::string textThisFrame_;
  Vector2 mouse_;
  Ref<GameObject> selected_;
};

// Sends a pointer click to the object's click handlers (what a remote's
// confirm key does to the focused control); false when it has none.
bool ExecutePointerClick(GameObject* obj);

// Static shortcuts to the current scene's event system.
struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
};

}  // namespace xq::runtime
