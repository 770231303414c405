#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "framework/ui/UIStack.h"

namespace xq::framework {

// Screen templates by name ("UI/CommonDialog"). A source builds the template
// object of a name under the holder it is given (inactive, so nothing of it
// runs) and returns it, or null when it has none. Sources are asked in the
// order they were added, then templates registered by code, then the layout
// file of the name (runtime::LayoutLoader; with the language folders
// installed "UI/CommonDialog" is assets/zh/UI/CommonDialog.json in Chinese).
class UITemplates {
 public:
  using Source =
      std::function<runtime::GameObject*(const std::string& name, runtime::GameObject& holder)>;
  using Builder = std::function<void(runtime::GameObject& root)>;

  static void AddSource(Source source);
  // A template built by code: an object named after the last part of the
  // name, filled by `build`.
  static void Register(const std::string& name, Builder build);
  static void Clear();
  static runtime::GameObject* Build(const std::string& name, runtime::GameObject& holder);
};

template <class T = void>
class UIMod;

// A stack that opens screens by template name. Templates are built once per
// stack and kept under an inactive holder object.
template <>
class UIMod<void> : public UIStack {
 public:
  using UIStack::Cover;
  using UIStack::Overlay;

  // The template of that name, or null (logged) when no source has it.
  runtime::GameObject* GetPrefab(const std::string& name);
  // An instance of the named template that joins no group.
  virtual runtime::GameObject* Spawn(const std::string& name);
  virtual runtime::Ref<UIGroup> Cover(const std::vector<std::string>& names,
                                      bool destroyBefore = false, const UIArgs& args = {});
  virtual runtime::Ref<UIGroup> Overlay(const std::vector<std::string>& names,
                                        const UIArgs& args = {});
  // Brace lists of names, {"UI/AlphaBG", "UI/RankDialog"}.
  runtime::Ref<UIGroup> Cover(std::initializer_list<std::string> names, bool destroyBefore = false,
                              const UIArgs& args = {}) {
    return Cover(std::vector<std::string>(names), destroyBefore, args);
  }
  runtime::Ref<UIGroup> Overlay(std::initializer_list<std::string> names, const UIArgs& args = {}) {
    return Overlay(std::vector<std::string>(names), args);
  }

 protected:
  UIMod() = default;
  UIMod(const UIMod& o) : UIStack(o) {}
  using UIPool::Spawn;

 private:
  runtime::GameObject* Holder();
  std::vector<runtime::GameObject*> Resolve(const std::vector<std::string>& names);

  runtime::Ref<runtime::GameObject> holder_;
  std::map<std::string, runtime::Ref<runtime::GameObject>> templates_;
};

// A stack that is also the one live stack of its class, T::Ins(). The
// reference is weak: a destroyed stack is never reached.
template <class T>
class UIMod : public UIMod<void> {
 public:
  static T* Ins() { return static_cast<T*>(_instance.get()); }

 protected:
  UIMod() = default;
  UIMod(const UIMod& o) : UIMod<void>(o) {}
  void Awake() override {
    UIMod<void>::Awake();
    _instance = runtime::Ref<UIMod<void>>(this);
  }
  void OnDestroy() override { _instance.reset(); }

 private:
  static inline runtime::Ref<UIMod<void>> _instance;
};

// The app's two stacks as the shared dialogs and tips reach them: the root
// screen stack and the tip stack. The app's stacks register themselves when
// they are created; both references are weak.
class AppStacks {
 public:
  static void SetMenu(UIMod<>* stack);
  static void SetTip(UIMod<>* stack);
  static UIMod<>* Menu();
  static UIMod<>* Tip();
};

}  // namespace xq::framework
