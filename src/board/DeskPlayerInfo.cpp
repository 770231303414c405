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
  // The clocks are restored from these: a negative time, or more than a
  // week of play, is no time a game can have used.
  if (TimeUsed < 0 || TimeUsed > kMaxTimeUsed) {
    throw json::JInvalidTypeException("timeUsed out of range: " + std::to_string(TimeUsed));
  }
  if (StepUsed < 0 || StepUsed > kMaxTimeUsed * 1000) {
    throw json::JInvalidTypeException("stepUsed out of range: " + std::to_string(StepUsed));
  }
}

}  // namespace xq::board
