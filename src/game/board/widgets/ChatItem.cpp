/*
 * Fills one preset chat row and handles its tap. Set stores the id and text; a tap sends only the
 * id to the server, records a statistic and then steps back on the menu stack. The reply to the
 * request is ignored, so closing the dialog does not wait for it.
 */
#include "game/board/widgets/ChatItem.h"

#include "board/CChessOnline.h"
#include "core/audio/StatEvent.h"
#include "core/links/INetworkReq.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/board/GameBoard.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

using framework::LocalizedUtil;

void ChatItem::Awake() {
  ComponentOf::Awake();
  if (auto* button = GetComponent<runtime::Button>())
    button->onClick.AddListener([this] { OnPresetClick(); }, Token());
}

void ChatItem::Set(int presetId, const std::string& text) {
  id = presetId;
  text_ = text;
  if (msg) msg->SetText(text);
}

void ChatItem::OnPresetClick() {
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", id);
  core::INetworkReq::Current().Req(
      kSendAction, param, true, [](const framework::RPCResp&) {}, false, true);

  json::JObjectPtr stat = json::JObject::New();
  std::string mode;
  // With no board or desk info the statistic is still sent, with an empty mode.
  if (GameBoard* b = GameBoard::Ins(); b && b->deskInfo)
    mode = board::CChessOnline::ModeNameOf(b->deskInfo->mode);
  stat->Add(LocalizedUtil::t("UI_CHATITEM_ONPRESETCLICK"), mode);
  stat->Add(LocalizedUtil::t("UI_CHATITEM_ONPRESETCLICK_1"), id);
  core::StatEvent::联机对战_发送聊天.Trigger(stat);

  // The stack is asked last, after the request and the statistic have used this row's id.
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

void ChatItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Int("id", id);
  v.Reference("msg", runtime::SlotFor(msg));
}

}  // namespace xq::game
