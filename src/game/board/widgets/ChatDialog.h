#pragma once

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// The in-game preset chat: one row per preset line, built at the first
// showing of each dialog.
class ChatDialog final : public runtime::ComponentOf<ChatDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ChatDialog";
  static constexpr const char* kUIName = "UI/ChatDialog";

  runtime::Ref<runtime::GameObject> template_;
  runtime::Ref<runtime::RectTransform> container;
  runtime::Ref<runtime::Button> closeBtn;
  bool inited = false;

  ChatDialog() = default;
  ChatDialog(const ChatDialog& o) : ComponentOf(o), inited(o.inited) {}

  static void Show();
  void OnUIShow(const framework::UIArgs& args) override;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::game
