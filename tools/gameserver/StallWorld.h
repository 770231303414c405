#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace xq::engine {
class CChessPosition;
}

namespace xq::gameserver {

// What a test seeds: a stall desk and its seats (server-made or real uids).
struct StallDeskSeed {
  std::optional<std::string> passwd;
  std::string desc;
  int coin = 0;
  int64_t seat0 = 0;  // 0: empty
  int64_t seat1 = 0;
  bool playing = false;
};

// What a test seeds: a stall with its master, texts, hot value and members.
struct StallSeed {
  int64_t owner = 0;  // a server-made master when 0
  std::string ownerName;
  std::string title;
  std::string notice;
  int hot = 0;
  // Members besides the master; server-made members count as present.
  std::vector<int64_t> members;
  std::vector<StallDeskSeed> desks;
};

// The chess stalls of one game server, in memory: the official stall (-1)
// and seeded stalls with server-made masters and members, their desks in
// every state, and the stalls players create. The server decides every
// right (master, manager, desk host), price and limit itself. Every public
// method may be called from any thread; the actions call Handle on the
// server's thread.
class StallWorld {
 public:
  // What the server charges and allows.
  struct Rules {
    // The price of each successive stall a player creates (the last one for
    // any beyond).
    std::vector<int> createCostCoin = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    int maxCreated = 10;
    // The price of one desk for each number of days that may be bought.
    std::map<int, int> buyDeskCoin = {{1, 100}, {7, 500}, {30, 1500}};
    int maxBuyAmount = 10;
    size_t titleLimit = 14;
    size_t noticeLimit = 150;
  };

  StallWorld();
  explicit StallWorld(Rules rules);

  // The actions this world serves.
  static const std::set<std::string>& Actions();
  // Whether the player sits at or watches a stall desk.
  bool AtStallDesk(int64_t uid) const;
  // Serves one stall action (or a "Desk." action at a stall desk).
  Reply Handle(const Call& call, Session& s);
  // A preset chat line of a seated player to both seats of their desk; false
  // when the player sits at no stall desk.
  bool ChatPreset(GameServer& server, int64_t uid, int presetId);

  // --- for tests
  // Adds a stall and returns its id.
  int AddStall(const StallSeed& seed);
  // Adds a desk to a stall and returns its id (0 for no such stall).
  int AddDesk(int stallId, const StallDeskSeed& seed);
  // The connection a player last called from.
  std::optional<ConnId> ConnOf(int64_t uid) const;
  // The ids of the seeded and created stalls, official first.
  std::vector<int> StallIds() const;
  // The stall's desk ids, or none for no such stall.
  std::vector<int> DeskIds(int stallId) const;
  // The stall's online count.
  int OnlineOf(int stallId) const;

 private:
  struct Member {
    int64_t uid = 0;
    int duty = 1;
    bool black = false;
    bool speak = false;  // banned from speaking
    int64_t lastTime = 0;
  };
  struct Desk {
    int id = 0;
    int index = 0;
    int stallId = 0;
    std::string desc;
    std::optional<std::string> passwd;
    int64_t validTime = 0;
    int coin = 0;
    int64_t totalTime = 600, stepTime = 60, countDown = 30, stepAdd = 0;
    int64_t seats[2] = {0, 0};
    bool ready[2] = {false, false};
    bool playing = false;
    int64_t host = 0;
    std::set<int64_t> watchers;
    // The running game's position; the server referees every move.
    std::shared_ptr<engine::CChessPosition> pos;
  };
  struct Stall {
    int id = 0;
    int64_t owner = 0;
    std::string ownerName;
    std::string title;
    std::string notice;
    int hot = 0;
    int64_t createTime = 0;
    std::map<int64_t, Member> members;
    std::set<int64_t> present;
    std::set<int64_t> collectors;
    std::map<int, Desk> desks;
  };
  struct Out {
    int64_t uid;
    std::string action;
    JObjectPtr param;
  };

  void Seed();
  int AddStallLocked(const StallSeed& seed);
  int AddDeskLocked(Stall& stall, const StallDeskSeed& seed);
  std::string NameOf(int64_t uid, Session& s) const;
  Stall* StallOf(int id);
  Desk* DeskOf(int deskId, Stall** stall = nullptr);
  Desk* SeatOf(int64_t uid, Stall** stall = nullptr);
  Desk* WatchOf(int64_t uid, Stall** stall = nullptr);
  int MemberState(const Stall& st, int64_t uid) const;
  int DeskOfMember(const Stall& st, int64_t uid) const;
  JObjectPtr StallJson(const Stall& st, int64_t viewer, Session& s) const;
  // A desk's password goes only to its stall's master; others learn only
  // that there is one.
  std::string PasswdFor(const Desk& d, int64_t viewer) const;
  JObjectPtr DeskJson(const Desk& d, int64_t viewer, Session& s) const;
  // Pushes the desks' descriptions and passwords to the stall, each
  // password as PasswdFor gives it to the one who receives it.
  void DescChange(const Stall& st, const std::vector<int>& deskIds, int64_t except);
  // The desk's live record; a seated viewer's own seat is its "myPlayer".
  JObjectPtr LiveJson(const Desk& d, Session& s, int64_t viewer = 0) const;
  JObjectPtr SeatJson(const Desk& d, int seat, Session& s) const;
  // Queues a "Desk." push to one seated player.
  void ToSeat(int64_t uid, const std::string& action, const JObjectPtr& param);
  JObjectPtr MemberJson(const Stall& st, const Member& m, Session& s) const;
  // Queues a push to every present player of the stall but one.
  void ToStall(const Stall& st, const std::string& method, const JObjectPtr& param,
               int64_t except = 0);
  // Queues a push to every member of the stall but one, present or not.
  void ToMembers(const Stall& st, const std::string& method, const JObjectPtr& param,
                 int64_t except = 0);
  void StateChange(const Stall& st, int64_t uid);
  // Takes the player off a seat: the host role passes, an emptied desk
  // loses its stake; pushes the leave.
  void Vacate(Stall& st, Desk& d, int64_t uid, Session& s);
  void StopWatching(Stall& st, Desk& d, int64_t uid);
  Reply Dispatch(const Call& call, Session& s);

  Rules rules_;
  mutable std::mutex mutex_;
  std::map<int, Stall> stalls_;
  std::map<int64_t, ConnId> conns_;
  std::map<int64_t, int> created_;
  std::map<int64_t, std::string> names_;  // server-made players
  std::vector<Out> out_;
  int nextStall_ = 1;
  int nextDesk_ = 10001;
  int64_t nextBot_ = 900001;
  int nextRecord_ = 50001;
};

}  // namespace xq::gameserver
