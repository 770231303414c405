#pragma once

#include "framework/util/Singleton.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {

class FocusItem;

// The focus highlight: it follows the focused item every frame, gliding
// there unless the item asks to jump. It moves traContent when that is set,
// else its own object. The highlight also takes the size of the item's
// rectangle plus a margin, so a frame drawn on it surrounds the control.
class FocusFinger final : public runtime::ComponentOf<FocusFinger>, public Singleton<FocusFinger> {
 public:
  static constexpr const char* kTypeName = "FocusFinger";
  static constexpr float kLerpSpeed = 15;
  // Added around the item's rectangle on each side, in canvas units.
  static constexpr float kMargin = 10;

  FocusFinger() = default;
  // A copy is a new highlight; it becomes the live one when it is created.
  FocusFinger(const FocusFinger& o) : ComponentOf(o), Singleton() {}

  runtime::Ref<runtime::RectTransform> traContent;
  // Shows the highlight and makes it follow `item`.
  void SetData(FocusItem* item);
  FocusItem* item() const { return item_.get(); }

  // Builds the highlight under a screen root: a frame on its own canvas
  // (drawn above the screens), shown in television mode only.
  static FocusFinger* Create(runtime::GameObject& parent);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { OnCreated(); }
  void OnDestroy() override { OnDestroyed(); }
  void Update() override;

 private:
  runtime::Ref<FocusItem> item_;
};

// Shows its object at start only in television mode.
class FingerTV final : public runtime::ComponentOf<FingerTV> {
 public:
  static constexpr const char* kTypeName = "FingerTV";

 protected:
  void Start() override;
};

}  // namespace xq::framework
