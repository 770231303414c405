#pragma once

#include <string>
#include <vector>

#include "framework/ui/focus/FocusRoot.h"
#include "runtime/core/Lifetime.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Math.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {

enum class FocusDirType : int { Left = 0, Right = 1, Up = 2, Down = 3 };

// The unit vector of a direction in world space (y upwards).
runtime::Vector2 FocusDirVector(FocusDirType dir);

// A control the remote can focus. While enabled it belongs to the focus
// items of its root (the nearest FocusRoot above it unless Root is set);
// the arrow keys move the focus to the best-placed usable neighbour and the
// confirm key clicks the focused item.
class FocusItem : public runtime::ComponentOf<FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusItem";
  // Logged when a candidate sits exactly on the moving item.
  static constexpr const char* kSamePoint = "找到完全重合的点，跳过";

  bool ForceFirstFocus = false;  // takes the focus whenever the item lists change
  bool FirstFocus = false;       // preferred first focus
  bool TraceFirstFocus = false;  // also records the first-focus claim by path key
  runtime::Ref<FocusRoot> Root;
  runtime::Ref<runtime::RectTransform> Target;
  runtime::Vector2 OffsetPos;
  runtime::Ref<runtime::RectTransform> ForceFocusPos;  // highlight position when set and active
  bool IsShowEffect = true;                            // a confirm press clicks the item
  bool UseLerpEffect = true;                           // the highlight glides (false: jumps)
  bool IgnoreAlpha = false;
  float DisWeight = 1;
  float AngleWeight = 1;
  float RootWeight = 0;
  float Dot = 0.2f;  // minimum cosine between the move and a candidate
  bool DisableLeft = false, DisableRight = false, DisableUp = false, DisableDown = false;
  runtime::Ref<FocusItem> Left, Right, Up, Down;
  runtime::Event<> OnLoseFocus;
  runtime::Event<> OnGetFocus;
  bool isActive = true;

  virtual FocusRoot* FindRoot();
  // Usable: active and enabled, switched on, and (when the object has a
  // graphic) hit-testable, not greyed and, unless IgnoreAlpha, not transparent.
  virtual bool IsActive() const;
  virtual void SetIsActive(bool on) { isActive = on; }
  // The item a move in `dir` goes to (this item when it stays).
  virtual FocusItem* Get(FocusDirType dir, const std::vector<FocusItem*>& list);
  // The best-scored usable candidate along a unit vector, or null.
  virtual FocusItem* Search(runtime::Vector2 dir, const std::vector<FocusItem*>& list);
  virtual void OnFocused();
  virtual void OnLostFocuse();
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() { DoPointerClick(); }
  virtual void DoPointerClick();
  // The world point of the item: with ignorePos its own centre, otherwise
  // ForceFocusPos's centre when that is set and active; plus OffsetPos.
  virtual runtime::Vector2 GetFocusPos(bool ignorePos) const;

  // Root, grandparent, parent and own name, joined without separators.
  std::string EncodeString() const;
  void HoldFirst();
  void ReleaseFirst();
  static float WeightByDot(float dot) { return dot > 0.9f ? 1000.0f : 1000.0f * dot; }

  bool IsDisabled(FocusDirType dir) const;
  FocusItem* Fixed(FocusDirType dir) const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The move after the disabled and fixed-neighbour rules: a search along
  // the direction (null when nothing is found).
  virtual FocusItem* Next(FocusDirType dir, const std::vector<FocusItem*>& list);

 private:
  bool rootFound_ = false;  // Root came from the search, not the layout
};

// Per-direction lists of preferred neighbours: a move in a direction whose
// list is not empty goes to the first usable item of that list.
class FocusItemMulti : public runtime::ComponentOf<FocusItemMulti, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusItemMulti";
  std::vector<runtime::Ref<FocusItem>> Lefts, Rights, Ups, Downs;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  FocusItem* Next(FocusDirType dir, const std::vector<FocusItem*>& list) override;
};

// Per-direction lists of items a move in that direction never goes to.
class FocusItemWithExcept : public runtime::ComponentOf<FocusItemWithExcept, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusItemWithExcept";
  std::vector<runtime::Ref<FocusItem>> LeftExcept, RightExcept, UpExcept, DownExcept;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  FocusItem* Next(FocusDirType dir, const std::vector<FocusItem*>& list) override;
};

// Holding confirm clicks the item repeatedly: after needWaitforSec, every
// perSec; the release clicks once more.
class FocusItemPress : public runtime::ComponentOf<FocusItemPress, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusItemPress";
  float needWaitforSec = 0.5f;
  float perSec = 0.1f;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnLostFocuse() override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

 private:
  void Click();
  void Stop();
  runtime::Lifetime pressLife_;
  bool pressing_ = false;
};

// Raises its focus event on focus whatever the click switch says.
class FocusGuideItem : public runtime::ComponentOf<FocusGuideItem, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusGuideItem";
  void OnFocused() override;
};

// A focus item over a text input field; it keeps the field's text from the
// moment it is focused and while the field is being edited.
class FocusInputItem : public runtime::ComponentOf<FocusInputItem, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusInputItem";
  runtime::Ref<runtime::InputField> inputItem;
  std::string strInput;
  bool isFoucsed = false;
  void OnFocused() override;
  void OnLostFocuse() override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace xq::framework
