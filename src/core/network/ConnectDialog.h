#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"

namespace xq::core {

// The blocking overlay a screen puts up when it needs the player logged in:
// it starts the login and closes on its success or failure; the caller's
// continuation is kept by the network module and runs once after the next
// successful login.
class ConnectDialog final : public runtime::ComponentOf<ConnectDialog, framework::UIBehaviour> {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kTypeName = "ConnectDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/ConnectDialog"};

  // The open dialog's group (a second dialog overwrites it).
  static inline runtime::Ref<framework::UIGroup> group;

  runtime::Ref<runtime::GameObject> bg;

  ConnectDialog();
  ConnectDialog(const ConnectDialog& o);

  // Logged in: runs onConnect at once and shows nothing. Otherwise opens the
  // dialog, which logs in and hands onConnect to the network module.
  static void Show(Action onConnect);

  void OnUIShowArgs(Action onConnect);
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  // Listeners of the login's success and failure: close the dialog.
  void Back();
  void Fail();

  void Fields(runtime::FieldVisitor& v) override;

 private:
  void StopListening();

  ListenerHandle connectListener_ = 0;
  ListenerHandle failListener_ = 0;
};

}  // namespace xq::core
