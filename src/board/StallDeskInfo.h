#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/DeskInfo.h"
#include "engine/TimeOption.h"

namespace xq::board {

// One desk of a chess stall as the server describes it: its number and ids,
// its host, description and password, its stake and clock rule, and the live
// desk while somebody sits. The stall layer keeps these records and changes
// them in place from its replies and pushes; game descriptions and screens
// hold references to them.
struct StallDeskInfo {
  int Index = 0;
  int ID = 0;
  int StallId = 0;
  int OwnerID = -1;  // -1 (or 0 after a leave push) while the desk has no host
  std::string OwnerName;
  std::string Desc;
  // None when the server sent no password; an empty text is kept apart from
  // it (the description push sets empty texts). Both mean an open desk.
  std::optional<std::string> Passwd;
  int64_t ValidTime = 0;
  std::shared_ptr<board::DeskInfo> DeskInfo;  // "desk" when it is an object
  engine::TimeOption TimeOption;
  int Coin = 0;
  bool isGmStall = false;

  StallDeskInfo() = default;
  // Reads a desk object in the order "index", "id", "stallId", "owner",
  // "desc", "passwd", "validTime", "ownerName", "isGmStall", "coin", the four
  // clock keys, "desk". "index", "id", "stallId", "validTime" and the clock
  // keys are required, and "coin" too while stakes are open (otherwise it is
  // not read and stays 0); a missing or mistyped one throws
  // json::JInvalidTypeException, as the desk's own errors do. An official
  // desk shows the localised official name as its host.
  StallDeskInfo(const json::JToken& json, bool stakesOpen);
  // The same with stakes as the client configuration has them.
  explicit StallDeskInfo(const json::JToken& json);

  // Whether the client configuration opens stakes at stall desks (false
  // while no client exists).
  static bool StakesOpen();

  // A live desk with at least one seat taken.
  bool HadPlayers() const;
  // json maps desk ids (decimal text) to {"desc", "passwd"}; the entry of
  // this desk, when there is one, sets both (absent ones as empty text).
  void ChangeDescAndPasswd(const json::JToken& json);
};

}  // namespace xq::board
