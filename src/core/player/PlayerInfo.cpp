#include "core/player/PlayerInfo.h"

namespace xq::core {

namespace {

// A score counts only when the member is a number: text or null is no score.
std::optional<int> Score(const json::JToken& json, const char* name) {
  json::JTokenPtr v = json[name];
  if (!v->IsNumber()) return std::nullopt;
  return v->GetInt();
}

}  // namespace

PlayerInfo::PlayerInfo(const json::JToken& json)
    : ID(json["id"]->OptInt(-1)),
      Name(json["name"]->OptString()),
      Avatar(json["avatar"]),
      RScore(Score(json, "rScore")),
      NScore(Score(json, "nScore")),
      SScore(Score(json, "sScore")),
      Ring(json["ring"]->OptInt(DefaultRingSkin)) {}

json::JObjectPtr PlayerInfo::ToJson() const {
  json::JObjectPtr o = json::JObject::New();
  o->Add("id", ID);
  o->Add("name", Name);
  // A missing avatar goes out as null rather than as a missing-member node.
  o->Put("avatar", Avatar && Avatar->IsValid() ? Avatar : json::JNull::New());
  o->Add("rScore", RScore);
  o->Add("nScore", NScore);
  o->Add("ring", Ring);
  return o;
}

}  // namespace xq::core
