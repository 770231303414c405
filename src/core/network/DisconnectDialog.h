#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::core {

// Tells the player that the connection to the game server is lost. Shown at
// most once per loss: the shown flag is cleared only by a successful login.
class DisconnectDialog final
    : public runtime::ComponentOf<DisconnectDialog,
                                  framework::SingleUiBehaviour<DisconnectDialog>> {
 public:
  static constexpr const char* kTypeName = "DisconnectDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/DisconnectDialog"};
  static inline bool shown = false;

  runtime::Ref<runtime::Button> btnClose;

  DisconnectDialog() = default;
  DisconnectDialog(const DisconnectDialog& o) : ComponentOf(o) {}

  // Nothing when it was shown since the last login, is open, or there is no
  // menu stack.
  static void Show();
  // After every successful login: closes an open dialog, clears the flag.
  static void HideByConnected();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnCloseClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::core
