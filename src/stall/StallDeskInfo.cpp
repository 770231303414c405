/*
 * Copies a desk's id and password from its JSON object.
 */
#include "stall/StallDeskInfo.h"

namespace xq::stall {

StallDeskInfo::StallDeskInfo(const json::JToken& json) : ID(json["id"]->AsInt()) {
  Passwd = json["passwd"]->GetString();
}

}  // namespace xq::stall
