/*
 * Builds a stall desk record from the server's JSON and later updates its description and password
 * in place. The one-argument constructor asks the client configuration whether stakes are open and
 * hands the answer to the two-argument one, which does the reading.
 */
#include "board/StallDeskInfo.h"

#include "core/client/Client.h"
#include "framework/localisation/LocalizedUtil.h"
#include "json/JToken.h"

namespace xq::board {

namespace {

// A text member that must be a string, else none.
std::optional<std::string> OptionalText(const json::JToken& node) {
  if (!node.IsString()) return std::nullopt;
  return node.AsString();
}

}  // namespace

StallDeskInfo::StallDeskInfo(const json::JToken& json, bool stakesOpen)
    : Index(json["index"]->AsInt()),
      ID(json["id"]->AsInt()),
      StallId(json["stallId"]->AsInt()),
      OwnerID(json["owner"]->OptInt(-1)),
      Desc(json["desc"]->OptString()),
      Passwd(OptionalText(*json["passwd"])),
      ValidTime(json["validTime"]->AsLong()) {
  OwnerName = json["ownerName"]->OptString();
  isGmStall = json["isGmStall"]->OptBool(false);
  // Runs after the plain name is read, so the localised text replaces whatever name the server
  // sent.
  if (isGmStall) OwnerName = framework::LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINFO");
  if (stakesOpen) Coin = json["coin"]->AsInt();
  TimeOption = engine::TimeOption(*json.AsObject());
  if (auto desk = json["desk"]; desk->IsObject()) {
    DeskInfo = std::make_shared<board::DeskInfo>(*desk);
  }
}

StallDeskInfo::StallDeskInfo(const json::JToken& json) : StallDeskInfo(json, StakesOpen()) {}

bool StallDeskInfo::StakesOpen() {
  core::Client* client = core::Client::Ins();
  return client && client->Config && client->Config->IsOpenStallStake;
}

// A desk object with both seats empty still counts as having no players.
bool StallDeskInfo::HadPlayers() const {
  return DeskInfo && (DeskInfo->myPlayer || DeskInfo->oppPlayer);
}

// An object without this desk's entry leaves both texts as they were; for ID 12 the key looked up
// is "12".
void StallDeskInfo::ChangeDescAndPasswd(const json::JToken& json) {
  if (!json.IsObject()) return;
  json::JTokenPtr entry = json[std::to_string(ID)];
  if (!entry->IsObject()) return;
  Desc = (*entry)["desc"]->OptString();
  Passwd = (*entry)["passwd"]->OptString();
}

}  // namespace xq::board
