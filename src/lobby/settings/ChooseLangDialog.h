#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/Toggle.h"
#include "runtime/scene/widgets/ToggleGroup.h"

namespace xq::lobby {

// The display-language picker: the chosen toggle's object name ("zh",
// "zht", "en", "vi") is stored as "lang" and the app restarts in it.
class ChooseLangDialog final
    : public runtime::ComponentOf<ChooseLangDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChooseLangDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/ChooseLangDialog"};
  static constexpr const char* kLangKey = "lang";
  static constexpr float kFadeSeconds = 0.35f;

  runtime::Ref<runtime::ToggleGroup> toggleGroup;
  runtime::Ref<runtime::Toggle> zh, zht, en, vi;
  runtime::Ref<runtime::Button> switchBtn, closeBtn;

  // What the fade's dark point runs (the client's restart); tests replace it.
  static inline std::function<void()> RestartGame;

  ChooseLangDialog() = default;
  ChooseLangDialog(const ChooseLangDialog& o) : ComponentOf(o) {}

  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnSwitchClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
