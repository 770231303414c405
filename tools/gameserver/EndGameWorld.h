#pragma once

// The daily endgame as the local game server keeps it: attempts per player
// and puzzle day, passes with their times, failures, bought attempts, likes
// and VIP players. Handlers run on the server's thread while tests seed and
// move the day from theirs, so every member locks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"

namespace xq::gameserver {

// The shipped config's values the server charges and grants (MiscConfig of
// assets/Data.json; a test keeps them equal).
struct EndGameRules {
  static constexpr int UnlockChapterCost = 4000;
  static constexpr int EndGameTicketPrice = 150;
  static constexpr int EndGameBuyTimes = 3;
  static constexpr int DailyEndGameWin = 50;
  // Attempts a player has each day before buying more.
  static constexpr int DailyTotal = 3;
};

// What the ranks show of a player.
struct EndGameCard {
  int64_t id = 0;
  std::string name;
  int avatar = 1;
  std::string location;  // empty: none
};

using json::JToken;

class EndGameWorld {
 public:
  // now: the server's unix seconds (default: the system clock).
  explicit EndGameWorld(std::function<int64_t()> now = nullptr);

  // The puzzle day: days since 1970 in UTC+8.
  int Today() const;
  // The unix seconds at which the puzzle day starts.
  static int64_t DayStart(int day);

  // --- seeding (any thread)
  void SetVip(int64_t id, bool vip);
  // A player who passed the day's puzzle in time ticks of 100 ns.
  void SeedPass(const EndGameCard& card, int day, int64_t time);
  // A like from one player to another.
  void SeedLike(int64_t from, int64_t to);
  // A few players with passes over the last days, for running the server.
  void SeedSamples();

  // --- the actions (server thread); s.player is the caller, never null
  JTokenPtr Query(const Player& p);
  Reply StartGame(const Player& p, const JToken& day);
  Reply Success(Player& p, const JToken& day, const JToken& time);
  Reply Fail(const Player& p, const JToken& day);
  Reply BuyTicket(Player& p);
  JTokenPtr DayRank(const Player& p);
  JTokenPtr TotalRank(const Player& p);
  Reply Like(const Player& p, const JToken& id);

 private:
  struct Attempts {
    int used = 0;
    int bought = 0;        // purchases
    bool started = false;  // an attempt runs and was not reported yet
    int64_t best = 0;      // best passing time, 0: none
    int failures = 0;
  };
  using Day = std::map<int64_t, Attempts>;

  void Note(const Player& p);
  int Total(const Attempts& a) const;
  int PassCount(const Day& day) const;
  int JoinCount(const Day& day) const;
  // Places of the day's passes by time (then id), the fastest first.
  std::vector<std::pair<int64_t, int64_t>> Passes(const Day& day) const;
  // The most consecutive days the player solved; -1 when never.
  int Streak(int64_t id) const;
  JObjectPtr CardJson(int64_t id) const;
  std::optional<int> ReadDay(const JToken& day) const;

  std::function<int64_t()> now_;
  mutable std::mutex mutex_;
  std::map<int, Day> days_;
  std::map<int64_t, EndGameCard> cards_;
  std::map<int64_t, std::set<int64_t>> likes_;  // liked player -> who liked
  std::set<int64_t> vip_;
};

// The endgame module served from the world (tests pass their own and move
// its day); EndGameActions() serves one on the system clock with samples.
std::map<std::string, Handler> EndGameActions(std::shared_ptr<EndGameWorld> world);

}  // namespace xq::gameserver
