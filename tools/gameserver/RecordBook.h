#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"

namespace xq::gameserver {

// A finished desk game, as a desk hands it over at the game's end.
struct FinishedGame {
  int recordId = 0;
  std::vector<int64_t> players;  // the seated player ids, robots included
  int mode = 0;
  int result = 0;
  int winner = -1;
  std::vector<int> moves;
};

// The finished desk games of one server kept as records, the players'
// collections of them and the records shared to the wall. Bounded: past its
// limit the oldest record goes (with its collections and share), and a full
// collection takes no more. Any thread.
class RecordBook {
 public:
  static constexpr size_t kMaxRecords = 5000;
  static constexpr size_t kMaxCollected = 500;

  void Keep(FinishedGame game);
  bool Has(int recordId) const;
  std::optional<FinishedGame> Find(int recordId) const;
  // False for an unknown record or a full collection.
  bool Collect(int64_t playerId, int recordId);
  // False for an unknown record; un-collecting what was not collected is no error.
  bool CancelCollect(int64_t playerId, int recordId);
  bool IsCollected(int64_t playerId, int recordId) const;
  bool Share(int recordId);
  bool IsShared(int recordId) const;
  // The kept games the player sat in, oldest first (ResultActions.cpp).
  std::vector<FinishedGame> GamesOf(int64_t playerId) const;
  // The latest records the player sat in, newest first, at most `max`.
  std::vector<FinishedGame> Of(int64_t playerId, size_t max) const;

 private:
  mutable std::mutex mutex_;
  std::map<int, FinishedGame> records_;
  std::vector<int> order_;  // record ids, oldest first
  std::map<int64_t, std::set<int>> collected_;
  std::set<int> shared_;
};

// Who is whose friend on one server and the friend requests sent, each
// sender's requests bounded. Any thread.
class FriendBook {
 public:
  static constexpr size_t kMaxRequests = 200;

  void MakeFriends(int64_t a, int64_t b) {
    std::lock_guard lock(mutex_);
    friends_.insert(Pair(a, b));
  }
  bool AreFriends(int64_t a, int64_t b) const {
    std::lock_guard lock(mutex_);
    return friends_.count(Pair(a, b)) > 0;
  }
  // False when the sender's requests are at their limit.
  bool Request(int64_t from, int64_t to) {
    std::lock_guard lock(mutex_);
    std::set<int64_t>& sent = requests_[from];
    if (sent.size() >= kMaxRequests && !sent.count(to)) return false;
    sent.insert(to);
    return true;
  }
  bool Requested(int64_t from, int64_t to) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(from);
    return it != requests_.end() && it->second.count(to) > 0;
  }

 private:
  static std::pair<int64_t, int64_t> Pair(int64_t a, int64_t b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  }

  mutable std::mutex mutex_;
  std::set<std::pair<int64_t, int64_t>> friends_;
  std::map<int64_t, std::set<int64_t>> requests_;
};

// Keeps a finished desk game as a record of the server (any thread).
void KeepRecord(GameServer& server, FinishedGame game);

}  // namespace xq::gameserver
