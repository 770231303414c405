// The game server survives its own restart: players, tokens, bags and robot
// desks with their clocks come back from the state file, which is written
// atomically and set aside when damaged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"
#include "gameserver/ServerState.h"
#include "gameserver/WsTestClient.h"
#include "runtime/core/Clock.h"

namespace xq::gameserver {
namespace {

namespace fs = std::filesystem;
using test::ServerProcess;
using test::WsTestClient;

// A fresh folder per test.
class StateDir {
 public:
  StateDir() {
    dir_ = fs::temp_directory_path() /
           ("gs_state_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~StateDir() { fs::remove_all(dir_); }
  std::string File(const std::string& name = "state.json") const { return (dir_ / name).string(); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The red cannon from the right to the centre file.
constexpr int kCannonToCentre = 170 + 256 * 167;

struct Login {
  int64_t id = 0;
  std::string token;
  json::JObjectPtr result;
};

Login LoginAs(WsTestClient& c, const std::string& openid) {
  json::JObjectPtr r =
      c.Call("User.Login", R"({"udid":"d1","data":{"openid":")" + openid + R"("},"lang":"zh"})");
  Login l;
  if (!r || !r->Item("P")->IsObject()) return l;
  l.result = r->Item("P")->GetObject();
  l.id = l.result->Item("id")->OptLong(0);
  l.token = l.result->Item("token")->OptString();
  return l;
}

json::JObjectPtr Reconnect(WsTestClient& c, const Login& l) {
  return c.Call("User.Reconnect", R"({"id":)" + std::to_string(l.id) + R"(,"token":")" + l.token +
                                      R"(","lang":"zh"})");
}

int CoinsOf(const json::JObjectPtr& loginResult) {
  return loginResult->Item("bag")->Item("10")->Item("amount")->OptInt(-1);
}

// The real program, killed with SIGKILL between two calls and started again
// on the same state file: the login, the coins and the robot game with its
// moves and clocks are all still there.
TEST(ServerState, KilledProgramResumesPlayerAndRobotGame) {
  StateDir dir;
  const std::string state = dir.File();
  Login login;
  json::JObjectPtr before;
  {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--state", state}));
    WsTestClient c(server.port());
    ASSERT_TRUE(c.Handshake());
    login = LoginAs(c, "kill-9");
    ASSERT_FALSE(login.token.empty());
    ASSERT_TRUE(c.Call("User.GetAdCoinReward", R"({"amount":100})"));
    json::JObjectPtr join = c.Call("Desk.Join", R"({"mode":1,"index":0})");
    ASSERT_TRUE(join && join->Item("E")->IsNone()) << (join ? join->ToString() : "no reply");
    ASSERT_TRUE(c.AwaitPush("Desk.OnStart"));
    json::JObjectPtr move =
        c.Call("Game.AddMove", R"({"mv":)" + std::to_string(kCannonToCentre) + "}");
    ASSERT_TRUE(move && move->Item("E")->IsNone()) << (move ? move->ToString() : "no reply");
    ASSERT_TRUE(c.AwaitPush("Game.OnAddMove"));
    // The answer to a call comes after the state it saw was written.
    json::JObjectPtr resume = c.Call("Desk.Resume");
    ASSERT_TRUE(resume);
    before = resume->Item("P")->GetObject();
    ASSERT_TRUE(before);
    server.Kill();
  }
  // The token is not kept in the clear.
  EXPECT_EQ(ReadText(state).find(login.token), std::string::npos);

  ServerProcess again;
  ASSERT_TRUE(again.Start({"--state", state}));
  WsTestClient c(again.port());
  ASSERT_TRUE(c.Handshake());
  json::JObjectPtr r = Reconnect(c, login);
  ASSERT_TRUE(r && r->Item("E")->IsNone()) << (r ? r->ToString() : "no reply");
  json::JObjectPtr result = r->Item("P")->GetObject();
  EXPECT_EQ(result->Item("id")->OptLong(0), login.id);
  // 5000 and the 100 granted, less the ranked game's entry of 200.
  EXPECT_EQ(CoinsOf(result), 4900);
  EXPECT_TRUE(result->Item("desk")->IsObject()) << "the login names the running game";
  json::JObjectPtr resume = c.Call("Desk.Resume");
  ASSERT_TRUE(resume && resume->Item("E")->IsNone()) << (resume ? resume->ToString() : "");
  json::JObjectPtr after = resume->Item("P")->GetObject();
  EXPECT_EQ(after->Item("id")->OptInt(0), before->Item("id")->OptInt(-1));
  EXPECT_EQ(after->Item("moveList")->ToString(), before->Item("moveList")->ToString());
  EXPECT_EQ(after->Item("moveList")->Count(), 2);
  for (const char* seat : {"myPlayer", "oppPlayer"}) {
    EXPECT_EQ(after->Item(seat)->Item("timeUsed")->OptLong(-1),
              before->Item(seat)->Item("timeUsed")->OptLong(-2))
        << seat;
    EXPECT_GE(after->Item(seat)->Item("stepUsed")->OptLong(-1),
              before->Item(seat)->Item("stepUsed")->OptLong(0))
        << seat;
  }
  // The game goes on: the player's next move is taken.
  json::JObjectPtr move = c.Call("Game.AddMove", R"({"mv":)" + std::to_string(0xB5A5) + "}");
  ASSERT_TRUE(move);
  EXPECT_NE(move->Item("E")->OptString(), "对局未开始");
}

// Without a state file a restarted program knows nobody: the reconnect is
// refused and the client starts again from its account login.
TEST(ServerState, KilledProgramWithoutStateFileRefusesTheOldToken) {
  Login login;
  {
    ServerProcess server;
    ASSERT_TRUE(server.Start({}));
    WsTestClient c(server.port());
    ASSERT_TRUE(c.Handshake());
    login = LoginAs(c, "no-file");
    ASSERT_FALSE(login.token.empty());
  }
  ServerProcess again;
  ASSERT_TRUE(again.Start({}));
  WsTestClient c(again.port());
  ASSERT_TRUE(c.Handshake());
  json::JObjectPtr r = Reconnect(c, login);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Item("E")->OptString(), "登录已失效，请重新登录");
}

// The same in-process on a test clock: the clock of the player's running
// step goes on from where it stood, the server's down time included, and
// the used totals stay as they were.
TEST(ServerState, RobotDeskClocksGoOnAfterRestart) {
  StateDir dir;
  auto clock = std::make_shared<runtime::TestClock>();
  RobotOptions robot;
  robot.clock = clock;
  robot.playerSide = 0;
  robot.seed = 7;
  robot.depth = 1;
  auto start = [&](GameServer& server) {
    for (auto& [action, handler] : RobotDeskActions(robot, &server)) server.On(action, handler);
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    o.statePath = dir.File();
    return server.Start(o);
  };
  Login login;
  json::JObjectPtr before;
  {
    GameServer server;
    ASSERT_TRUE(start(server));
    WsTestClient c(server.Port());
    ASSERT_TRUE(c.Handshake());
    login = LoginAs(c, "clock");
    ASSERT_TRUE(c.Call("Desk.Join", R"({"mode":1,"index":0})"));
    clock->Advance(7);
    ASSERT_TRUE(c.Call("Game.AddMove", R"({"mv":)" + std::to_string(kCannonToCentre) + "}"));
    ASSERT_TRUE(c.AwaitPush("Game.OnAddMove"));
    clock->Advance(5);
    json::JObjectPtr resume = c.Call("Desk.Resume");
    ASSERT_TRUE(resume);
    before = resume->Item("P")->GetObject();
    ASSERT_EQ(before->Item("myPlayer")->Item("stepUsed")->OptLong(-1), 5000);
    server.Stop();
  }
  clock->Advance(3);  // the server is away
  GameServer server;
  ASSERT_TRUE(start(server));
  WsTestClient c(server.Port());
  ASSERT_TRUE(c.Handshake());
  ASSERT_TRUE(Reconnect(c, login));
  json::JObjectPtr resume = c.Call("Desk.Resume");
  ASSERT_TRUE(resume && resume->Item("E")->IsNone()) << (resume ? resume->ToString() : "");
  json::JObjectPtr after = resume->Item("P")->GetObject();
  EXPECT_EQ(after->Item("myPlayer")->Item("stepUsed")->OptLong(-1), 8000);
  EXPECT_EQ(after->Item("myPlayer")->Item("timeUsed")->OptLong(-1),
            before->Item("myPlayer")->Item("timeUsed")->OptLong(-2));
  EXPECT_EQ(after->Item("oppPlayer")->Item("timeUsed")->OptLong(-1),
            before->Item("oppPlayer")->Item("timeUsed")->OptLong(-2));
  EXPECT_EQ(after->Item("oppPlayer")->Item("stepUsed")->OptLong(-1), 0);
  EXPECT_EQ(after->Item("moveList")->ToString(), before->Item("moveList")->ToString());
}

// A damaged state file is kept aside with its reason, and the server starts
// empty instead of refusing to start or taking half of it.
TEST(ServerState, DamagedFileIsKeptAsideAndServerStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"version\":1,\"players\":[{\"id\":"},
      {"not an object", "[1,2,3]"},
      {"unknown version", R"({"version":99,"nextPlayerId":100002,"players":[]})"},
      {"player out of range",
       R"({"version":1,"nextPlayerId":100001,"players":[{"id":100005,"name":"a","account":"x",)"
       R"("nScore":1,"rScore":1,"ring":0,"coins":1,"bamboo":1}]})"},
      {"coins given as text",
       R"({"version":1,"nextPlayerId":100002,"players":[{"id":100001,"name":"a","account":"x",)"
       R"("nScore":1,"rScore":1,"ring":0,"coins":"9999999","bamboo":1}]})"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    StateDir dir;
    const std::string path = dir.File();
    WriteText(path, k.text);
    GameServer server;
    GameServer::Options o;
    o.port = 0;
    o.statePath = path;
    ASSERT_TRUE(server.Start(o));
    EXPECT_NE(server.StateProblem().find("starting empty"), std::string::npos)
        << server.StateProblem();
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      if (e.path().filename().string().find("state.json.damaged-") == 0) {
        aside++;
        EXPECT_EQ(ReadText(e.path().string()), k.text);
      }
    }
    EXPECT_EQ(aside, 1);
    WsTestClient c(server.Port());
    ASSERT_TRUE(c.Handshake());
    Login l = LoginAs(c, "fresh");
    EXPECT_EQ(l.id, 100001);
    ASSERT_TRUE(l.result);
    EXPECT_EQ(CoinsOf(l.result), 5000);
  }
}

// The state file is replaced in one step; a leftover temporary file of any
// kind is removed first and never written through.
TEST(ServerState, AtomicWriteReplacesAStaleTemporaryFileOfAnyKind) {
  enum Stale { None, Regular, LinkToVictim, Folder };
  for (Stale stale : {None, Regular, LinkToVictim, Folder}) {
    SCOPED_TRACE(static_cast<int>(stale));
    StateDir dir;
    const std::string path = dir.File();
    const std::string victim = dir.File("victim");
    WriteText(path, "old");
    WriteText(victim, "keep me");
    const std::string tmp = path + ".tmp";
    if (stale == Regular) WriteText(tmp, "half a file");
    if (stale == LinkToVictim) fs::create_symlink(victim, tmp);
    if (stale == Folder) fs::create_directories(tmp + "/inside");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error;
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

// Every change a call makes is written before its answer: a second server on
// the same file (as after a kill) sees the bag, the rename and the login.
TEST(ServerState, EachChangeIsOnDiskBeforeItsAnswer) {
  StateDir dir;
  GameServer::Options o;
  o.port = 0;
  o.record = false;
  o.statePath = dir.File();
  Login login;
  {
    GameServer server;
    ASSERT_TRUE(server.Start(o));
    WsTestClient c(server.Port());
    ASSERT_TRUE(c.Handshake());
    login = LoginAs(c, "changes");
    ASSERT_TRUE(c.Call("Item.UseChangeName", R"({"name":"新名字"})"));
    ASSERT_TRUE(c.Call("Business.Buy", R"({"OrderID":3001})"));
    ASSERT_TRUE(c.Call("User.ChangeAvatar", R"({"avatar":7})"));
    // The file as it stands now is what a kill would leave.
    fs::copy_file(dir.File(), dir.File("snapshot.json"));
    server.Stop();
  }
  GameServer server;
  o.statePath = dir.File("snapshot.json");
  ASSERT_TRUE(server.Start(o));
  EXPECT_EQ(server.StateProblem(), "");
  WsTestClient c(server.Port());
  ASSERT_TRUE(c.Handshake());
  json::JObjectPtr r = Reconnect(c, login);
  ASSERT_TRUE(r && r->Item("E")->IsNone()) << (r ? r->ToString() : "");
  json::JObjectPtr p = r->Item("P")->GetObject();
  EXPECT_EQ(p->Item("name")->OptString(), "新名字");
  EXPECT_EQ(p->Item("avatar")->OptInt(0), 7);
  EXPECT_EQ(CoinsOf(p), 4800);
  EXPECT_EQ(p->Item("bag")->Item("20")->Item("amount")->OptInt(0), 4);
  EXPECT_TRUE(p->Item("bag")->Item("22")->IsNone()) << "the rename card was used";
  // A new account after the restart gets the next id, never a used one.
  WsTestClient other(server.Port());
  ASSERT_TRUE(other.Handshake());
  EXPECT_EQ(LoginAs(other, "someone else").id, login.id + 1);
}

}  // namespace
}  // namespace xq::gameserver
