/*
 * Holds the login reply's daily values and answers lookups by key. The constructor puts an empty
 * object in place of a missing part, then indexes Friend's members by name.
 */
#include "core/client/Today.h"

namespace xq::core {
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

JObjectPtr ObjectOrEmpty(const JTokenPtr& t) {
  JObjectPtr o = t ? t->GetObject() : JObjectPtr();
  return o ? o : JObject::New();
}

}  // namespace

Today::Today(const JTokenPtr& today) {
  todayInfo = ObjectOrEmpty(today);
  TimeZone = todayInfo->Item("TimeZone")->OptInt(0);
  Friend = ObjectOrEmpty(todayInfo->Item("Friend"));
  OnlineGameOver = ObjectOrEmpty(todayInfo->Item("OnlineGameOver"));
  for (const auto& member : *Friend) friend_[member->Name()] = member;
}

bool Today::GetTodayValue(std::string_view key, JTokenPtr& value) const {
  auto it = friend_.find(key);
  if (it == friend_.end()) {
    // A miss clears the output, so no earlier value lingers there.
    value = nullptr;
    return false;
  }
  value = it->second;
  return true;
}

void Today::SetTodayValue(std::string_view key, JTokenPtr value) {
  // Replaces the map's pointer only, so ToString, which prints Friend, does not show the new
  // value.
  friend_.insert_or_assign(std::string(key), std::move(value));
}

std::string Today::ToString() const {
  return "TimeZone: " + std::to_string(TimeZone) + ", Friend: " + Friend->ToString();
}

}  // namespace xq::core
