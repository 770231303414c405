#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/rpc/RPCResp.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::lobby {

// The invitation to a friend battle: accept joins the inviter's desk, refuse
// tells the server. An invitation from a stranger while the player does not
// allow strangers is refused at once and shows nothing.
class BattleDialog final : public runtime::ComponentOf<BattleDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "BattleDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBGBlock", "UI/BattleDialog"};
  // Secure preference: invitations from players who are not friends are
  // shown (default true).
  static constexpr const char* kAllowStranger = "AllowStranger";

  runtime::Ref<runtime::Text> ContentText;
  runtime::Ref<runtime::Button> BtnAccept, BtnRefuse;

  BattleDialog();
  BattleDialog(const BattleDialog& o);

  // pInfo: {"friend": bool, "user": player object, "desk": int}.
  static void Show(const json::JObjectPtr& pInfo);
  void OnUIShowArgs(json::JObjectPtr pInfo);
  // Closed without a press (back key, or removed with its group): the
  // invitation is refused, so the inviter is not left waiting.
  void OnUIClose() override;

  // Registers the component and makes it the friends module's dialog.
  static void Register();

  void Fields(runtime::FieldVisitor& v) override;

 private:
  std::shared_ptr<bool> open_;
  json::JObjectPtr shown_;  // the invitation on show
};

}  // namespace xq::lobby
