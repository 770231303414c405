#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::core {

// A successful login reply, read and checked whole before any of it is
// applied. The members the client needs are required; the others fall back to
// their defaults when absent or of another kind.
struct LoginReply {
  json::JObjectPtr result;  // the reply's object as received

  // Present only when the server logged an account in (not "User.Online").
  std::optional<std::string> token;

  // Required with a token.
  int64_t id = 0;
  std::string name;
  int64_t nScore = 0;
  int64_t rScore = 0;
  int64_t ring = 0;
  int64_t serverTime = 0;

  json::JTokenPtr avatar;  // node kept as sent (null when absent)
  int64_t removeAdv = 0;
  json::JObjectPtr today;  // never null
  std::optional<std::string> location;
  bool newAccount = false;
  int32_t lastSeason = 0;
  int32_t curSeason = 0;
  json::JObjectPtr endGame;  // never null
  json::JObjectPtr bag;      // never null
  std::optional<int64_t> rewardCoin;

  int64_t forbidSpeak = 0;
  // The running game to resume: "desk" when present and not null.
  json::JObjectPtr desk;
  std::optional<int32_t> stallId;
  std::optional<int32_t> stallDeskId;

  // Reads a reply result. Nothing (and the reason in `error`) when it is not
  // an object, or carries a token but lacks a required member or has it of
  // another kind, or names a stall without an integer stall desk.
  static std::optional<LoginReply> Read(const json::JTokenPtr& ret, std::string* error);
};

}  // namespace xq::core
