#include "stall/StallInfo.h"

namespace xq::stall {

StallInfo::StallInfo(const json::JToken& json) : ID(json["id"]->AsInt()) {
  json::JArrayPtr desks = json["desks"]->GetArray();
  if (!desks) return;
  for (int i = 0; i < desks->Count(); i++) {
    auto desk = std::make_shared<board::StallDeskInfo>(*desks->Item(i));
    Desks.emplace(desk->ID, std::move(desk));
  }
}

}  // namespace xq::stall
