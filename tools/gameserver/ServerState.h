#pragma once

#include <optional>
#include <string>

#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq::gameserver {

// Writes text to path so that a crash at any moment leaves either the old file
// or the new one: a temporary file beside it (a stale one, whatever it is, is
// removed first and never followed), flushed to disk, renamed over the path,
// and the folder flushed. The file is readable by its owner only.
bool WriteFileAtomically(const std::string& path, const std::string& text,
                         std::string* error = nullptr);

// The state file as read at start.
struct StateFileRead {
  enum Outcome { Missing, Loaded, Damaged } outcome = Missing;
  json::JObjectPtr state;  // Loaded only
  std::string reason;      // Damaged: why it was not used
  std::string keptAs;      // Damaged: where the file was moved aside
};
// Reads and parses the file; a file that cannot be read or is no JSON object
// is moved aside (path + ".damaged-<unix seconds>") and reported Damaged.
StateFileRead ReadStateFile(const std::string& path, int64_t nowUnixSeconds);
// Moves a file that was read but could not be used aside, as above.
std::string KeepAside(const std::string& path, int64_t nowUnixSeconds);

// A player as the state file keeps it, and back; a record that is not sound
// gives none with the reason.
json::JObjectPtr PlayerToJson(const Player& p);
std::optional<Player> PlayerFromJson(const json::JToken& t, std::string* why);
json::JObjectPtr LoginStateToJson(const LoginState& s);
std::optional<LoginState> LoginStateFromJson(const json::JToken& t, std::string* why);

// The hash a player's token is kept as: the token itself is never stored.
std::string TokenHash(const std::string& token);

}  // namespace xq::gameserver
