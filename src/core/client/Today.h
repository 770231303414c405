#pragma once

#include <map>
#include <string>
#include <string_view>

#include "json/JToken.h"

namespace xq::core {

// The player's per-day counters that the server sends with every login
// ("today" of the login reply). Screens read and update the per-day values
// to enforce daily limits without asking the server again.
class Today {
 public:
  // From the login reply's "today" object; anything missing or of the wrong
  // kind reads as 0 or an empty object.
  explicit Today(const json::JTokenPtr& today);

  int TimeZone = 0;
  json::JObjectPtr Friend;
  json::JObjectPtr OnlineGameOver;
  json::JObjectPtr todayInfo;

  // True and the value when key is one of today's values.
  bool GetTodayValue(std::string_view key, json::JTokenPtr& value) const;
  // Sets or adds a value; the JSON objects stay as the server sent them.
  void SetTodayValue(std::string_view key, json::JTokenPtr value);
  std::string ToString() const;

 private:
  // Keys in use: "SendCoin_" + a friend's id, "GetCoin".
  std::map<std::string, json::JTokenPtr, std::less<>> friend_;
};

}  // namespace xq::core
