#include "board/StallDeskInfo.h"

#include "json/JToken.h"

namespace xq::board {

StallDeskInfo::StallDeskInfo(const json::JToken& json)
    : ID(json["id"]->AsInt()), Passwd(json["passwd"]->OptString()), TimeOption(*json.AsObject()) {
  if (auto desk = json["desk"]; desk->IsObject())
    DeskInfo = std::make_shared<board::DeskInfo>(*desk);
}

}  // namespace xq::board
