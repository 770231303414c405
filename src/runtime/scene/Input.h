#pragma once

#include <string>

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

// Static shortcuts to the current scene's event system.
struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool GetPointerUp();
};

}  // namespace xq::runtime
