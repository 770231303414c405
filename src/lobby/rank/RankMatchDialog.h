#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "game/board/PlayerIconItem.h"
#include "json/JToken.h"
#include "lobby/rank/RankIcon.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// One slot of the season's top three on the ranked-match dialog.
class SeasonRankIcon final : public runtime::ComponentOf<SeasonRankIcon> {
 public:
  static constexpr const char* kTypeName = "SeasonRankIcon";
  runtime::Ref<game::PlayerIconItem> player;
  runtime::Ref<runtime::Text> scoreLabel;

  SeasonRankIcon() = default;
  SeasonRankIcon(const SeasonRankIcon& o)
      : ComponentOf(o), player(o.player), scoreLabel(o.scoreLabel) {}
  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;
};

// The entry of the ranked season match: settles a finished season on the
// server, shows the season score, tier badge, days left, tickets and the
// season's top three, and starts the match or, without a ticket, offers
// one for coins.
class RankMatchDialog final : public runtime::ComponentOf<RankMatchDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "RankMatchDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/RankMatchDialog"};
  static constexpr int kTopCount = 3;
  // The interstitial's placement when the dialog opens.
  static constexpr const char* kInterPlacement = "OpenCount";

  runtime::Ref<RankIcon> rankIcon;
  runtime::Ref<runtime::Text> seasonScoreLabel;
  std::array<runtime::Ref<SeasonRankIcon>, kTopCount> SeasonRankIcons;
  std::array<runtime::Ref<runtime::GameObject>, kTopCount> emptyObjs;
  runtime::Ref<runtime::Text> ticketLabel;
  runtime::Ref<runtime::Text> remainDaysLabel;
  runtime::Ref<runtime::Button> startBtn;
  runtime::Ref<runtime::Button> rankBtn;
  runtime::Ref<runtime::Button> recordBtn;
  runtime::Ref<runtime::Button> rankIconBtn;
  runtime::Ref<runtime::Button> closeBtn;

  RankMatchDialog();
  RankMatchDialog(const RankMatchDialog& o);

  // Asks "Season.Clear"; on success shows the interstitial and opens the
  // dialog with the reply. A failed reply opens nothing.
  static void Show();
  void OnUIShowArgs(json::JObjectPtr result);
  void OnUIResume(bool fromCover) override;

  void SetTicket(int32_t ticket);
  int32_t Ticket() const { return ticket_; }
  void OnStartGameClick();
  void OnRankClick();
  void OnRecordClick();
  void OnRankIconClick();
  // Fills the top-three slots from a "Season.FetchRankList" list.
  void SetTopThree(const json::JToken& list);
  // Asks "Season.Clear" again and shows the tickets the server counts.
  void ReloadTicket();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  void RequestTopThree();
  int32_t ticket_ = 0;
};

}  // namespace xq::lobby
