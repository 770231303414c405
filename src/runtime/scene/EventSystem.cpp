/*
 * Queues injected input and delivers it to scene objects when Process runs. Pointer items update a
 * record kept per pointer id, a raycast finds the object hit, and the event goes to the nearest
 * object at or above it with an enabled handler. A press stores its press and drag targets in that
 * record, and later moves and the release act on those targets. Keys and text go to the selected
 * object instead. Held keys last across Process calls, while the pressed, released and typed
 * results are cleared at the start of each one.
 */
#include "runtime/scene/EventSystem.h"

#include "runtime/core/Log.h"
#include "runtime/scene/CanvasWalker.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

namespace {

// The first object from `o` upwards with a component implementing H.
template <class H>
GameObject* HandlerOf(GameObject* o) {
  for (; o; o = o->parentObject())
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  return nullptr;
}

// Runs `f` on every enabled handler H of the object; one that throws is
// logged and the rest still run.
template <class H, class F>
bool Execute(GameObject* o, F&& f) {
  if (!o) return false;
  bool any = false;
  // A handler may destroy the object it runs on; the Ref then tests false and ends the loop before
  // the component list is read again.
  Ref<GameObject> ref(o);
  // The count is taken once, so components that a handler adds do not get this event; the second
  // bound in the loop covers a list that shrank.
  size_t n = o->components().size();
  for (size_t i = 0; i < n && ref && i < o->components().size(); i++) {
    Component* c = o->components()[i].get();
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->isActiveAndEnabled()) continue;
    // Set before the call, so a handler that throws still counts as found.
    any = true;
    try {
      f(*h);
    } catch (const std::exception& e) {
      Log::Error(std::string("[UI] input handler on ") + o->transform().Path() +
                 " failed: " + e.what());
    }
  }
  return any;
}

}  // namespace

Vector2 EventSystem::ToWorld(float x, float y) const {
  // Flips y from top-down to bottom-up: on a screen 1080 high, window y 100 becomes world y 980.
  return {x, static_cast<float>(Scene::Ins().ScreenHeight()) - y};
}

void EventSystem::InjectPointerDown(float x, float y, int id) {
  Push(Item::Down, ToWorld(x, y), id);
}
void EventSystem::InjectPointerMove(float x, float y, int id) {
  Push(Item::Move, ToWorld(x, y), id);
}
void EventSystem::InjectPointerUp(float x, float y, int id) { Push(Item::Up, ToWorld(x, y), id); }
void EventSystem::InjectScroll(float x, float y, Vector2 delta) {
  // Push returns the item already in the queue, so the remaining fields are filled in place.
  Push(Item::Scroll, ToWorld(x, y), 0).delta = delta;
}
void EventSystem::InjectKey(KeyCode key, bool down) {
  Item& it = Push(Item::Key, {}, 0);
  it.key = key;
  it.down = down;
}
void EventSystem::InjectText(const std::string& utf8) { Push(Item::Text, {}, 0).text = utf8; }

EventSystem::Item& EventSystem::Push(Item::Kind kind, Vector2 pos, int id) {
  Item it;
  it.kind = kind;
  it.pos = pos;
  it.pointerId = id;
  queue_.push_back(std::move(it));
  return queue_.back();
}

// Finds the record for an id or creates it on first use. Records stay in the vector, which lets a
// press be matched with later moves and the release. A new id can reallocate the vector and
// invalidate references returned earlier.
PointerEventData& EventSystem::Pointer(int id) {
  for (auto& p : pointers_)
    if (p.pointerId == id) return p;
  pointers_.push_back({});
  pointers_.back().pointerId = id;
  return pointers_.back();
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  if (selected_.get() == obj) return;
  GameObject* old = selected_.get();
  // Stored before either hook runs, so OnDeselect already sees the new selection. If OnDeselect
  // selects something else, the check below skips the now outdated OnSelect.
  selected_ = Ref<GameObject>(obj);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (obj && selected_.get() == obj)
    Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  downThisFrame_.clear();
  upThisFrame_.clear();
  pointerUpThisFrame_ = false;
  textThisFrame_.clear();
  // Input injected by handlers while this runs waits for the next frame.
  std::deque<Item> items;
  items.swap(queue_);
  // Moves the item's pointer to where the item happened.
  auto moveTo = [this](const Item& it) -> PointerEventData& {
    auto& p = Pointer(it.pointerId);
    // Measured from this pointer's last item: going from (100, 100) to (110, 95) gives (10, -5).
    p.delta = it.pos - p.position;
    p.position = it.pos;
    mouse_ = it.pos;
    return p;
  };
  for (auto& it : items) {
    switch (it.kind) {
      case Item::Down:
        HandleDown(moveTo(it));
        break;
      case Item::Move:
        HandleMove(moveTo(it));
        break;
      case Item::Up:
        pointerUpThisFrame_ = true;
        HandleUp(moveTo(it));
        break;
      case Item::Scroll: {
        // Scrolling uses a temporary record, so it disturbs neither a press in progress nor the
        // stored mouse position.
        PointerEventData p;
        p.position = it.pos;
        GameObject* target = HandlerOf<IScrollHandler>(Raycast(it.pos));
        Vector2 d = it.delta;
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p, d); });
        break;
      }
      case Item::Key: {
        if (it.down) {
          // A repeated down for a key already held is not a new press for GetKeyDown, yet it still
          // reaches the selected object and onKey. A key pressed and released within one batch
          // ends up in both frame sets but not in held_.
          if (!held_.count(it.key)) downThisFrame_.insert(it.key);
          held_.insert(it.key);
        } else {
          held_.erase(it.key);
          upThisFrame_.insert(it.key);
        }
        if (it.down && selected_)
          Execute<ITextInputHandler>(selected_.get(),
                                     [&](ITextInputHandler& h) { h.OnKeyInput(it.key); });
        onKey.Invoke(it.key, it.down);
        break;
      }
      case Item::Text:
        textThisFrame_ += it.text;
        if (selected_)
          Execute<ITextInputHandler>(selected_.get(),
                                     [&](ITextInputHandler& h) { h.OnTextInput(it.text); });
        break;
    }
  }
}

void EventSystem::HandleDown(PointerEventData& p) {
  GameObject* hit = Raycast(p.position);
  p.pointerEnter = Ref<GameObject>(hit);
  p.rawPointerPress = Ref<GameObject>(hit);
  p.pressPosition = p.position;
  p.eligibleForClick = true;
  p.dragging = false;
  p.delta = {};
  p.used = false;

  // Pressing elsewhere moves the selection (and ends an input field's edit).
  GameObject* selectable = HandlerOf<ISelectHandler>(hit);
  // Runs before the press is delivered, so the old selection has had its OnDeselect by the time
  // OnPointerDown is called. Hitting nothing selectable passes null and clears the selection.
  SetSelectedGameObject(selectable);

  GameObject* press = HandlerOf<IPointerDownHandler>(hit);
  // An object that handles clicks but not presses still has to be remembered, because HandleUp
  // compares the click target with pointerPress.
  if (!press) press = HandlerOf<IPointerClickHandler>(hit);
  p.pointerPress = Ref<GameObject>(press);
  if (press)
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });

  // Looked up separately from the press target, so a button can hold the press while an ancestor
  // holds the possible drag.
  GameObject* drag = HandlerOf<IDragHandler>(hit);
  p.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::HandleMove(PointerEventData& p) {
  if (!p.rawPointerPress.address() && !p.pointerPress.address() && !p.pointerDrag.address()) return;
  GameObject* drag = p.pointerDrag.get();
  if (!drag) return;
  if (!p.dragging) {
    // The distance is taken from the press point, not the last move. A move from (100, 100) to
    // (106, 108) is exactly 10 and starts the drag.
    if ((p.position - p.pressPosition).magnitude() < kDragThreshold) return;
    p.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    // A drag taken by another object (a scroll view around a button) cancels the press.
    if (GameObject* press = p.pointerPress.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      p.pointerPress.reset();
    }
    // Cleared even when the pressed object takes the drag itself, so releasing after a drag does
    // not click.
    p.eligibleForClick = false;
  }
  // Read again because OnBeginDrag may have destroyed the target. The move that crosses the
  // threshold sends both OnBeginDrag and OnDrag.
  if ((drag = p.pointerDrag.get()))
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandleUp(PointerEventData& p) {
  // The release counts as a last move, so letting go far from the press point without a move in
  // between becomes a drag, not a click.
  HandleMove(p);
  GameObject* hit = Raycast(p.position);
  p.pointerEnter = Ref<GameObject>(hit);
  GameObject* press = p.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  GameObject* clickTarget = HandlerOf<IPointerClickHandler>(hit);
  // A click needs the release to resolve to the same object as the press; sliding off a button
  // before letting go sends OnPointerUp alone.
  if (press && p.eligibleForClick && clickTarget == press) {
    p.clickCount++;
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.dragging = false;
  p.eligibleForClick = false;
  p.pointerPress.reset();
  p.pointerDrag.reset();
  p.rawPointerPress.reset();
}

bool ExecutePointerClick(GameObject* obj) {
  // A default record is enough here: no pointer is involved, so the press and drag checks of
  // HandleUp do not apply.
  PointerEventData p;
  return Execute<IPointerClickHandler>(obj, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
}

GameObject* EventSystem::Raycast(Vector2 worldPoint) const {
  GameObject* best = nullptr;
  CanvasWalker w{static_cast<float>(Scene::Ins().ScreenHeight()), {}};
  for (GameObject* root : Scene::Ins().SortedCanvasRoots()) w.Hit(*root, worldPoint, true, best);
  return best;
}

}  // namespace xq::runtime
