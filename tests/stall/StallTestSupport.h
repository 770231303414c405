/*
 * Builds JSON text for the tests and runs a StallModel whose surroundings are replaced by
 * recorders. A test sends data in with Reply, Enter or Push, and then reads the model's state or
 * what was collected in net.calls, events, ui and Stats. SetUp wires process-wide objects such as
 * StallLinks and the native host to the fixture, and TearDown unhooks them before the fixture is
 * gone. The open screens and the game board are only markers that the links hand out on request.
 */
#pragma once

// A stall module over a recording network, with the screens, the host's
// analytics and the client events recorded, and JSON builders of the
// server's stall, desk and member objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameInfo.h"
#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/native/NativeModule.h"
#include "core/support/RecordingNetwork.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "json/JToken.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
#include "stall/StallLinks.h"
#include "stall/StallModel.h"

namespace xq::stall::test {

using json::JObject;
using json::JObjectPtr;
using json::JToken;
using Trace = std::vector<std::string>;

// The player id that the fixture gives the model. It differs from the owner 900001 in StallJson,
// so the local player does not own a built stall.
inline constexpr int kMe = 100001;

// A desk object; extra members are appended (JSON text after a comma).
inline std::string DeskJson(int id, const std::string& extra = "") {
  // The index is the id modulo 100, so desk 105 gets index 5. The stall id is fixed at 7, the
  // stall that Enter opens by default.
  std::string s = R"({"index": )" + std::to_string(id % 100) + R"(, "id": )" + std::to_string(id) +
                  R"(, "stallId": 7, "validTime": 0, "coin": 0, "totalTime": 600, "stepTime": 60,)"
                  R"( "countDown": 30, "stepAdd": 0)";
  // Adds to the object and replaces nothing: passing a key already written above, such as coin,
  // puts it in the text twice.
  if (!extra.empty()) s += ", " + extra;
  return s + "}";
}

// A live desk with the given seats (uids; 0 empty).
inline std::string LiveJson(int id, int my, int opp, int state = 1) {
  std::string s = R"({"id": )" + std::to_string(id) + R"(, "state": )" + std::to_string(state) +
                  R"(, "mode": 7, "watcher": 0)";
  // A uid of 0 leaves the whole key out, so LiveJson(5, 0, 4) has only oppPlayer, on side 1.
  if (my) s += R"(, "myPlayer": {"id": )" + std::to_string(my) + R"(, "side": 0})";
  if (opp) s += R"(, "oppPlayer": {"id": )" + std::to_string(opp) + R"(, "side": 1})";
  return s + "}";
}

// A stall object with the listed desks (desk objects, comma-joined).
inline std::string StallJson(int id, const std::string& desks = "", const std::string& extra = "") {
  // The title is made from the id, so stall 7 is called "t7".
  std::string s = R"({"id": )" + std::to_string(id) + R"(, "owner": 900001, "title": "t)" +
                  std::to_string(id) + R"(", "ownerName": "m", "createTime": 1, "notice": "n")";
  // With no desks the key is absent, not an empty list.
  if (!desks.empty()) s += R"(, "desks": [)" + desks + "]";
  if (!extra.empty()) s += ", " + extra;
  return s + "}";
}

// Uid 3 gives the name "p3"; lastTime is fixed at 5.
inline std::string MemberJson(int uid, int duty = 1, const std::string& extra = "") {
  std::string s = R"({"id": )" + std::to_string(uid) + R"(, "duty": )" + std::to_string(duty) +
                  R"(, "lastTime": 5, "name": "p)" + std::to_string(uid) + "\"";
  if (!extra.empty()) s += ", " + extra;
  return s + "}";
}

// An open game board as the stall sees it.
class FakeBoard final : public IStallGameBoard {
 public:
  // Hands out the same shared desk that a test stored in the public field or the model passed to
  // SetDeskInfo.
  std::shared_ptr<board::DeskInfo> DeskInfo() const override { return desk; }
  void SetDeskInfo(std::shared_ptr<board::DeskInfo> d) override { desk = std::move(d); }
  const board::GameInfo& GameInfo() const override { return game; }
  std::shared_ptr<board::DeskInfo> desk;
  board::GameInfo game;
};

// Base of tests that need a running model. The links' lambdas capture this, so they must not
// outlive the fixture.
class StallFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClientLink::SetClientExists(true);
    core::NativeModule::ResetHost();
    // Keeps the host that was installed before, so that TearDown can put it back.
    previousHost_ = runtime::InstallHost(host);
    model = std::make_unique<StallModel>();
    model->PlayerIdSource = [] { return kMe; };
    StallLinks::Ins().Tip = [this](const std::string& t) { ui.push_back("tip " + t); };
    StallLinks::Ins().Alert = [this](const std::string& t) { ui.push_back("alert " + t); };
    // Turns the target group into a word by comparing addresses; a group that is neither hall nor
    // stall is written as "back main".
    StallLinks::Ins().BackTo = [this](framework::UIGroup* g) {
      ui.push_back(g == Group(hallTag_)    ? "back hall"
                   : g == Group(stallTag_) ? "back stall"
                                           : "back main");
    };
    StallLinks::Ins().MainGroup = [this] { return Group(mainTag_); };
    // Reads boardOpen at each call, so a test can open or close the board at any time; null means
    // that no board is open.
    StallLinks::Ins().GameBoard = [this]() -> IStallGameBoard* {
      return boardOpen ? &board : nullptr;
    };
    // Listens to every client event and writes one line for each, with int and bool arguments
    // after the name: 7 and true give "Name 7 true". any_cast needs the exact type, so arguments
    // of other types leave no trace in the line.
    for (const core::ClientEvent* e : core::EventManager::All()) {
      e->Register([this](const core::ClientEvent& ev, const core::EventArgs& args) {
        std::string line = ev.Name();
        for (const std::any& a : args) {
          if (auto i = std::any_cast<int>(&a)) line += " " + std::to_string(*i);
          if (auto b = std::any_cast<bool>(&a)) line += *b ? " true" : " false";
        }
        events.push_back(line);
      });
    }
    // Connects the model to the router that Push dispatches through.
    model->Vo().RegisterPushes(net.router);
  }
  void TearDown() override {
    // Drops the lambdas that refer to this fixture before the model goes.
    StallLinks::Reset();
    model.reset();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    core::ClientLink::SetClientExists(false);
  }

  StallVo& vo() { return model->Vo(); }

  // Opens the hall or the stall main board on the stack.
  void OpenHall() {
    // The link is set only here, so a test that never calls this runs without the fixture's hall.
    StallLinks::Ins().HallGroup = [this] { return Group(hallTag_); };
  }
  void OpenStallMain() {
    StallLinks::Ins().StallMainGroup = [this] { return Group(stallTag_); };
  }

  // Applies one reply as the proxy's request path does.
  void Reply(const std::string& action, const std::string& param, const std::string& ret,
             std::optional<std::string> error = std::nullopt) {
    // Empty text means a request without parameters, passed as null; an empty result below becomes
    // a JNone token instead.
    JObjectPtr p = param.empty() ? nullptr : JObject::Parse(param);
    json::JTokenPtr r = ret.empty() ? json::JTokenPtr(json::JNone::New()) : JToken::Parse(ret);
    framework::RPCResp resp(framework::RPCReq::Make(1, action, p), std::move(error), r, nullptr);
    // The qualified name runs the base class's version directly, without virtual dispatch.
    vo().core::BaseVO::DispatchReq(resp);
  }
  // Delivers one "Stall" push through the router.
  void Push(const std::string& method, const std::string& param) {
    // Adds the "Stall." prefix, so callers pass only the method's own name.
    net.router.Dispatch(framework::RPCReq::Make(0, "Stall." + method, JObject::Parse(param)));
  }
  // Enters stall 7 with the given desks.
  void Enter(const std::string& desks = "", int id = 7) {
    // The id goes into both the request and the returned stall. Desks from DeskJson still say
    // stall 7 when another id is given.
    Reply("ChessStall.Enter", R"({"id": )" + std::to_string(id) + "}", StallJson(id, desks));
  }
  // The analytics ids sent to the host.
  Trace Stats() const {
    Trace out;
    for (const auto& c : host->Calls("reportEvent")) out.push_back(c.Arg(0));
    return out;
  }
  // Forgets what was recorded but keeps the model's state, so a test can enter a stall first and
  // then look only at what follows.
  void ClearRecords() {
    events.clear();
    ui.clear();
    host->ClearRecords();
    net.calls.clear();
  }

  runtime::TestDriver driver;
  RecordingNetwork net;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::unique_ptr<StallModel> model;
  Trace events;
  Trace ui;
  FakeBoard board;
  bool boardOpen = false;

 private:
  // The result is an address to compare, never a real UIGroup; dereferencing it would be undefined
  // behaviour.
  static framework::UIGroup* Group(char& tag) {
    return reinterpret_cast<framework::UIGroup*>(&tag);
  }
  // Three separate objects, so the three groups have different addresses.
  char hallTag_ = 0, stallTag_ = 0, mainTag_ = 0;
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::stall::test
