#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/player/FullPlayerInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// Another player's recorded games as the server lists them for that player
// ("Follow.FetchRecord"), one record row each; the viewed player's own
// entries, which the server leaves null, become the player's card. The list
// is fetched again when a screen opened from it (a replay) closes.
class HistoryDialog final : public runtime::ComponentOf<HistoryDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "HistoryDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/HistoryDialog"};

  runtime::Ref<runtime::SimpleScroller> scroll;
  runtime::Ref<runtime::GameObject> emptyTip;
  runtime::Ref<runtime::Button> closeBtn;
  std::optional<core::FullPlayerInfo> Info;
  // The last fetched records, shared by every showing.
  static inline json::JArrayPtr data;

  HistoryDialog();
  HistoryDialog(const HistoryDialog& o);

  // Fetches the player's records and opens on success.
  static void Show(const core::FullPlayerInfo& playerInfo);

  void OnUIShowArgs(core::FullPlayerInfo playerInfo);
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Fill(const core::FullPlayerInfo& playerInfo);
};

}  // namespace xq::lobby
