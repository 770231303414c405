#pragma once

#include "game/board/PlayerIconItem.h"
#include "runtime/scene/Text.h"

namespace xq::game {

// A player row of the online result dialog: the plate with the score change
// counting up (after a pause of 0.1 s, over half a second) beside the
// player's total score.
class GameOverPlayerItem : public runtime::ComponentOf<GameOverPlayerItem, PlayerIconItem> {
 public:
  static constexpr const char* kTypeName = "GameOverPlayerItem";
  static constexpr runtime::Color kLoss{0.7764706f, 0.047058824f, 0.047058824f, 1};
  static constexpr runtime::Color kEven{0.37254903f, 0.16862746f, 0.003921569f, 1};
  static constexpr runtime::Color kGain{0.22745098f, 0.41960785f, 0.11372549f, 1};

  runtime::Ref<runtime::Text> scoreDetaLabel;
  runtime::Ref<runtime::Text> totalScoreLabel;
  int scoreDelta = 0;
  float _timer = -0.1f;
  bool isKLMBGame = false;

  GameOverPlayerItem() = default;
  GameOverPlayerItem(const GameOverPlayerItem& o);

  void SetDataWithScoreChange(const core::PlayerInfo& player, int delta);
  // One frame of the count-up, dt in scaled seconds.
  void Advance(float dt);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace xq::game
