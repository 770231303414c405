#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Text.h"

namespace xq::lobby {

class BattleSelectBoard;

// One display of the season number: one digit below 10, two from 10 on.
class BattleSeason final : public runtime::ComponentOf<BattleSeason> {
 public:
  static constexpr const char* kTypeName = "BattleSeason";

  runtime::Ref<runtime::Text> leftImage, rightImage;

  // Draws the current season with the board's digit pictures. A season
  // outside 0..99 has no pictures: both digits hidden, logged.
  void SetData(const BattleSelectBoard& board);
  void Fields(runtime::FieldVisitor& v) override;
};

}  // namespace xq::lobby
