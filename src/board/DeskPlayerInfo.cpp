#include "board/DeskPlayerInfo.h"

#include "json/JsonException.h"

namespace xq::board {

DeskPlayerInfo::DeskPlayerInfo(const json::JToken& json)
    : PlayerInfo(json),
      Side(json["side"]->OptInt(0)),
      Ready(json["ready"]->OptBool(false)),
      Online(json["online"]->OptBool(false)),
      Robot(json["robot"]->OptBool(false)),
      Score(json["score"]->OptInt(0)),
      Coin(json["coin"]->OptInt(0)),
      TimeUsed(json["timeUsed"]->OptInt(0)),
      StepUsed(json["stepUsed"]->OptInt(0)) {
  // The side picks the seat's clock and pieces, so it must name a side.
  if (Side != 0 && Side != 1) {
    throw json::JInvalidTypeException("side out of range: " + std::to_string(Side));
  }
}

}  // namespace xq::board
