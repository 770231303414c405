/*
 * Moves and sizes a frame over the control that has the focus. SetData stores the item and shows
 * the object, and Update then reads the item's rectangle each frame, so the frame also follows
 * controls that scroll or resize. Create leaves the object hidden until the first SetData.
 */
#include "framework/ui/focus/FocusFinger.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {

void FocusFinger::SetData(FocusItem* item) {
  gameObject().SetActive(true);
  if (item && item != item_.get()) {
    // Where the remote is, in screen pixels from the top left, for a walk
    // through the app that checks the highlight on the screen.
    runtime::Vector3 c[4];
    // Corner 0 is the lower left and corner 2 the upper right, with y upwards, so the top edge is
    // h - c[2].y: on a 720 high screen, corners (100,200) and (300,260) log as 100,460 200x60.
    item->transform().GetWorldCorners(c);
    const float h = static_cast<float>(runtime::Scene::Ins().ScreenHeight());
    runtime::Log::Info("[Focus] " + item->name() + " at " + std::to_string(int(c[0].x)) + "," +
                       std::to_string(int(h - c[2].y)) + " " +
                       std::to_string(int(c[2].x - c[0].x)) + "x" +
                       std::to_string(int(c[2].y - c[0].y)));
  }
  item_ = runtime::Ref<FocusItem>(item);
}

void FocusFinger::Update() {
  FocusItem* item = item_.get();
  if (!item) return;
  runtime::RectTransform& moved = traContent ? *traContent : transform();
  if (!item->gameObject().activeInHierarchy()) return;
  runtime::Vector2 target = item->GetFocusPos(false);
  runtime::Vector3 pos = moved.position();
  // The item's size in world units, brought into the highlight's scale.
  const runtime::RectTransform* shape = &item->transform();
  // GetFocusPos makes the same test, so size and position come from the same rectangle.
  if (item->ForceFocusPos && item->ForceFocusPos->gameObject().activeInHierarchy())
    shape = item->ForceFocusPos.get();
  runtime::Vector3 c[4];
  shape->GetWorldCorners(c);
  runtime::Vector3 scale = moved.lossyScale();
  // SetSizeDelta takes local units, hence the division: 200 world units at scale 2 give 100 + 20 =
  // 120. A zero scale keeps the old size.
  if (scale.x != 0 && scale.y != 0) {
    moved.SetSizeDelta({std::abs(c[2].x - c[0].x) / scale.x + 2 * kMargin,
                        std::abs(c[2].y - c[0].y) / scale.y + 2 * kMargin});
  }
  if (item->UseLerpEffect) {
    // Capped at 1 so that a slow frame lands on the target instead of passing it: 0.02 s gives
    // 0.3, 0.1 s gives 1.
    float t = std::min(
        1.0f, kLerpSpeed * static_cast<float>(runtime::FrameLoop::Ins().UnscaledDeltaTime()));
    target = runtime::Vector2::Lerp(pos.xy(), target, t);
  }
  moved.SetPosition({target.x, target.y, pos.z});
}

FocusFinger* FocusFinger::Create(runtime::GameObject& parent) {
  runtime::GameObject* o = runtime::GameObject::Create("FocusFinger", &parent);
  o->transform().SetAnchorMin({0.5f, 0.5f});
  o->transform().SetAnchorMax({0.5f, 0.5f});
  o->transform().SetSizeDelta({100, 100});
  auto* frame = o->AddComponent<runtime::Image>();
  frame->SetSprite("art/UI", "frame");
  // A warm gold, seen on every screen's colours.
  frame->SetColor({1.0f, 0.78f, 0.2f, 1});
  frame->type = runtime::Image::Type::Sliced;
  frame->SetRaycastTarget(false);
  auto* finger = o->AddComponent<FocusFinger>();
  o->AddComponent<FingerTV>();
  // Hidden until something takes the focus.
  o->SetActive(false);
  return finger;
}

void FocusFinger::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("traContent", runtime::SlotFor(traContent));
}

void FingerTV::Start() { gameObject().SetActive(FocusManager::TVMode); }

}  // namespace xq::framework
