/*
 * Shows a score change as a number that runs up to its final value. SetDataWithScoreChange resets
 * the timer and paints the start state; Update then passes each frame's time to Advance, which
 * works out the number from the time elapsed and not from the number shown before.
 */
#include "game/board/GameOverPlayerItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

GameOverPlayerItem::GameOverPlayerItem(const GameOverPlayerItem& o)
    : ComponentOf(o), scoreDelta(o.scoreDelta), _timer(o._timer) {}

void GameOverPlayerItem::SetDataWithScoreChange(const core::PlayerInfo& player, int delta) {
  SetData(player);
  scoreDelta = delta;
  // Starting below zero makes the pause: Advance leaves the label at 0 until more than 0.1 s has
  // been added.
  _timer = -0.1f;
  if (!isKLMBGame) {
    const runtime::Color c = delta < 0 ? kLoss : delta == 0 ? kEven : kGain;
    if (scoreDetaLabel) scoreDetaLabel->SetColor(c);
    if (totalScoreLabel) totalScoreLabel->SetColor(c);
  }
  if (scoreDetaLabel) scoreDetaLabel->SetText("0");
  if (totalScoreLabel) {
    if (player.RScore)
      totalScoreLabel->SetText(std::to_string(*player.RScore));
    else if (player.NScore)
      totalScoreLabel->SetText(std::to_string(*player.NScore));
  }
}

void GameOverPlayerItem::Advance(float dt) {
  _timer += dt;
  if (_timer <= 0) return;
  // k reaches 1 half a second after the pause and stays there, so the count ends exactly on
  // scoreDelta. Halfway, a change of 15 shows +7 and one of -15 shows -8, because floor rounds
  // down.
  const float k = std::min(2 * _timer, 1.0f);
  const int value = static_cast<int>(std::floor(static_cast<float>(scoreDelta) * k));
  if (std::abs(value) > std::abs(scoreDelta) || !scoreDetaLabel) return;
  // Appending the digits to the sign (not "+" + digits) keeps g++ 12's
  // false restrict warning out of the release build.
  std::string text = value < 0 ? "" : "+";
  text += std::to_string(value);
  scoreDetaLabel->SetText(text);
}

void GameOverPlayerItem::Update() {
  Advance(static_cast<float>(runtime::FrameLoop::Ins().DeltaTime()));
}

void GameOverPlayerItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("scoreDetaLabel", runtime::SlotFor(scoreDetaLabel));
  v.Reference("totalScoreLabel", runtime::SlotFor(totalScoreLabel));
  v.Bool("isKLMBGame", isKLMBGame);
}

}  // namespace xq::game
