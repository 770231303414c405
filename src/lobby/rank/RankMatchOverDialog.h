#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "lobby/rank/RankIcon.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The result of a season match over the finished game: win, loss or draw,
// the season score before the game with its change counting up, the badge
// moving to its new place and the tickets left; continue, review and
// collect. A change into another tier opens the promotion or relegation
// dialog delay + 0.5 s after the show, and blocks continue until then.
class RankMatchOverDialog final
    : public runtime::ComponentOf<RankMatchOverDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "RankMatchOverDialog";
  static inline const std::vector<std::string> UINames = {"UI/RankMatchOverDialog"};
  // How long the change counts up, and how long after the delay the tier
  // change opens.
  static constexpr double kCountSeconds = 0.5;

  runtime::Ref<runtime::GameObject> content;
  runtime::Ref<runtime::GameObject> winObj;
  runtime::Ref<runtime::GameObject> loseObj;
  runtime::Ref<runtime::GameObject> drawObj;
  runtime::Ref<RankIcon> rankIcon;
  runtime::Ref<runtime::Text> scoreLabel;
  runtime::Ref<runtime::Text> timeLabel;
  runtime::Ref<runtime::Text> collectLabel;
  runtime::Ref<runtime::Button> continueBtn;
  runtime::Ref<runtime::Button> reviewBtn;
  runtime::Ref<runtime::Button> collectBtn;

  // Set from the show until the tier-change dialog opens.
  bool rankChangedTween = false;

  RankMatchOverDialog();
  RankMatchOverDialog(const RankMatchOverDialog& o);

  // The end-of-game routing's entry: scoreChange is the season-score change
  // by side as the server's game end gives it; delay in seconds.
  static void Show(json::JTokenPtr scoreChange, float delay, const board::GameInfo& gameInfo,
                   std::shared_ptr<board::DeskInfo> deskInfo);
  void OnUIShowArgs(json::JTokenPtr scoreChange, float delay, board::GameInfo gameInfo,
                    std::shared_ptr<board::DeskInfo> deskInfo);

  void OnContinueClick();
  void OnReviewClick();
  void OnCollectClick();

  // "{score}({sign}{value})".
  static std::string ScoreText(int32_t score, const std::string& sign, int32_t value);

  const board::GameInfo& gameInfo() const { return _gameInfo; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  runtime::Task<void> ScoreRoutine(double delay, int32_t score, int32_t change, std::string sign);
  runtime::Task<void> RankChangeRoutine(double delay, bool up, int32_t final);
  // The season score before the game of the player seated on the side.
  int32_t ScoreOfSide(int side) const;
  board::GameInfo _gameInfo;
  std::shared_ptr<board::DeskInfo> _deskInfo;
};

// The promotion or relegation after a season match, with the new tier.
class RankUpOrDownDialog final
    : public runtime::ComponentOf<RankUpOrDownDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "RankUpOrDownDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/RankUpOrDownDialog"};

  runtime::Ref<runtime::GameObject> upObj;
  runtime::Ref<runtime::GameObject> downObj;
  runtime::Ref<RankIcon> rankIcon;
  runtime::Ref<runtime::Button> closeBtn;

  RankUpOrDownDialog();
  RankUpOrDownDialog(const RankUpOrDownDialog& o);

  static void Show(bool isUp, int32_t finalScore);
  void OnUIShowArgs(bool isUp, int32_t finalScore);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
