#pragma once

#include <string>
#include <vector>

#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusRoot.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Input.h"

namespace xq::framework {

class FocusCancelItem;
class FocusShieldCancelItem;
class FocusMenuItem;
class FocusHomeItem;

// The registered items of one root (or of no root at all).
struct FocusContainer {
  runtime::Ref<FocusRoot> Root;
  bool hasRoot = false;
  std::vector<runtime::Ref<FocusItem>> Items;
  int PriorityLevel() const { return Root ? Root->PriorityLevel : 0; }
  int RootLayer() const { return Root ? Root->RootLayer : 0; }
};

// Reads the remote's keys from the scene's input: arrow releases move,
// confirm and back report press and release, menu and home their release.
class FocusInputListener final : public runtime::ComponentOf<FocusInputListener> {
 public:
  static constexpr const char* kTypeName = "FocusInputListener";
  runtime::Event<FocusDirType> OnDirection;
  runtime::Event<bool> OnConfirm;  // true on press, false on release
  runtime::Event<bool> OnBack;
  runtime::Event<> OnMenu;
  runtime::Event<> OnHome;

  // One key press or release, as the input routing delivers it.
  void OnKey(runtime::KeyCode key, bool down);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  runtime::ListenerId listener_ = 0;
};

// Owns the registered focus items and the current focus of television mode.
// Items register while enabled; at the end of each frame in which the lists
// changed the focus is re-evaluated, so a newly opened group is focused in
// the frame after it opened and a closed one hands the focus back.
class FocusManager final : public runtime::ComponentOf<FocusManager> {
 public:
  static constexpr const char* kTypeName = "FocusManager";
  static constexpr const char* kAutoName = "FocusManager(AUTO)";

  // Television mode as the client configuration sets it at start-up; the
  // app root also switches navigation on from it.
  static inline bool TVMode = false;

  // The manager, made on first use (with its input listener, kept across
  // scene loads).
  static FocusManager& Ins();
  // The manager, or null; never makes one.
  static FocusManager* Existing();

  runtime::Event<> OnLoseFocus;
  runtime::Event<FocusItem*> OnGetFocus;
  std::vector<runtime::Ref<FocusCancelItem>> CancelItems;
  std::vector<runtime::Ref<FocusShieldCancelItem>> ShieldCancelItems;
  std::vector<runtime::Ref<FocusMenuItem>> MenuItems;
  std::vector<runtime::Ref<FocusHomeItem>> HomeItems;
  std::vector<std::string> FirstFocusItems;
  std::vector<FocusContainer> Containers;
  runtime::Ref<FocusItem> CurrentFocusItem;
  bool ClickEnable = false;
  bool BackEnable = false;
  bool canUpdate = false;

  bool Enable() const { return _Enable; }
  // Switching on the first time sets the focus system up (InitFocus).
  void SetEnable(bool on);

  void Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone = {});
  void UnRegister(FocusRoot* root, FocusItem* item);
  void Focus(FocusItem* item);
  FocusItem* Current() const { return CurrentFocusItem.get(); }

  void AddFirstFocus(const std::string& key);
  void RemoveFirstFocus(const std::string& key);
  bool ContainsFirstFocus(const std::string& key) const;

  // An item was enabled: it registers at the end of the frame (its root and
  // fields are in place by then), or once navigation is switched on.
  void QueueRegister(FocusItem* item);
  // Asks for a re-evaluation at the end of the frame.

  // The items a move from `item` chooses from.
  std::vector<FocusItem*> Candidates(const FocusItem& item) const;
  // The last registered container of the highest priority, or null.
  const FocusContainer* TopContainer();
  std::vector<FocusItem*> TopItems();
  // Re-evaluates the focus now.
  void UpdateFocus();

  // Key handlers.
  void OnDirection(FocusDirType dir);
  void OnConfirm(bool down);
  void OnBack(bool down);
  void OnMenu();
  void OnHome();

  FocusInputListener* InputListener() const { return listener_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InitFocus();
  void EndOfFrame();
  void Prune();
  FocusContainer* ContainerOf(const FocusRoot* root, bool hasRoot);
  FocusCancelItem* ActiveCancelItem();
  friend class FocusCancelItem;
  // The most recently enabled cancel item of the top screen group (phones).
  FocusCancelItem* TopGroupCancelItem();

  std::vector<runtime::Ref<FocusItem>> pending_;
  runtime::Ref<FocusInputListener> listener_;
  bool _needUpdate = false;
  bool _Enable = false;
  bool inited_ = false;
};

// Makes the focus and television components known to layout files.
void RegisterFocusComponents();

}  // namespace xq::framework
