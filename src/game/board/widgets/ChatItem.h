#pragma once

#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"

namespace xq::game {

// One preset line of the chat dialog: a tap sends it to the desk and closes
// the dialog; the server's push then shows it on the sender's plate.
class ChatItem : public runtime::ComponentOf<ChatItem> {
 public:
  static constexpr const char* kTypeName = "ChatItem";
  static constexpr const char* kSendAction = "Desk.SendChatPreset";

  int id = 0;
  runtime::Ref<runtime::Text> msg;

  ChatItem() = default;
  ChatItem(const ChatItem& o) : ComponentOf(o), text_(o.text_) {}

  void Set(int presetId, const std::string& text);
  const std::string& Text() const { return text_; }
  void OnPresetClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  std::string text_;
};

}  // namespace xq::game
