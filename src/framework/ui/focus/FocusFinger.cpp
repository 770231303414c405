#include "framework/ui/focus/FocusFinger.h"

#include <algorithm>

#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"

namespace xq::framework {

void FocusFinger::SetData(FocusItem* item) {
  gameObject().SetActive(true);
  item_ = runtime::Ref<FocusItem>(item);
}

void FocusFinger::Update() {
  FocusItem* item = item_.get();
  if (!item) return;
  runtime::RectTransform& moved = traContent ? *traContent : transform();
  runtime::Vector2 target = item->GetFocusPos(false);
  runtime::Vector3 pos = moved.position();
  if (item->UseLerpEffect) {
    float t = std::min(
        1.0f, kLerpSpeed * static_cast<float>(runtime::FrameLoop::Ins().UnscaledDeltaTime()));
    target = runtime::Vector2::Lerp(pos.xy(), target, t);
  }
  moved.SetPosition({target.x, target.y, pos.z});
}

void FocusFinger::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("traContent", runtime::SlotFor(traContent));
}

void FingerTV::Start() { gameObject().SetActive(FocusManager::TVMode); }

}  // namespace xq::framework
