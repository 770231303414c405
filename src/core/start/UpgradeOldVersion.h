#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json/JToken.h"

namespace xq::core {

class PlayerModule;

// Imports, once per device, what the previous app version kept in the plain
// preference store (coins, passed endgame levels, nickname), and merges that
// version's account into the current one. Both run after a login with a
// token, once the login reply has been applied, since they need the server
// and the reply would otherwise overwrite what they merged.
class UpgradeOldVersion {
 public:
  // The previous version's value prefix.
  static constexpr const char* KEY_SAVE_CODE = "ptruvexlimo";
  // The scan of passed endgame levels looks at this many levels at most.
  static constexpr int kMaxLevels = 540;
  static constexpr int kLevelsPerChapter = 90;
  // Secure flags of this client.
  static constexpr const char* kOldImport = "OldImport2";
  static constexpr const char* kOldAccountImport = "OldAccountImport";

  // The hashed key name the previous version stored under.
  static std::string HashedKey(std::string_view key);
  // The previous version's value of key (prefix removed wherever it occurs);
  // def when absent or not valid Base64.
  static std::string GetString(std::string_view key, std::string_view def = {});
  static int GetInt(std::string_view key, int def);
  // The previous version ran on this device.
  static bool HasOldVersion();

  // The number of endgame levels passed in a row from the first one.
  static int PassedLevels();
  // The progress object of count passed levels (chapters from 2, 90 each),
  // null for 0.
  static json::JObjectPtr ChapterProgress(int count);

  // The local import: coins, endgame progress, nickname. The flag is set once
  // the server has answered the coin request (granted or refused); after a
  // transport failure everything stays for the next login.
  static void Upgrade(PlayerModule& player, std::function<void()> onDone = nullptr);

  static bool NeedMergeAccount();
  // The player declined the merge: it is not offered again and the stored
  // password is removed.
  static void DeclineMerge();
  // The account merge ("User.Merge"); onDone(success).
  static void MergeAccount(PlayerModule& player, std::function<void(bool)> onDone);
  static std::string Account() { return GetString("localAccount"); }
  static std::string Password() { return GetString("localPassword"); }

  // Start-up's import, once the client is ready: run when the client is
  // logged in; otherwise left for the first login, since a request sent
  // without a login is refused at once and the coins would count as asked.
  static void UpgradeAtStart(PlayerModule& player);

  // What the network module calls after each login reply with a token has
  // been applied: the local import when it is due, then the account merge.
  static void OnLoginApplied(PlayerModule& player);
  // The client that ran the import is gone: its requests may never be
  // answered, so the next client's logins import again.
  static void ForgetRun();

 private:
  static inline bool running_ = false;
  static inline int run_ = 0;
};

}  // namespace xq::core
