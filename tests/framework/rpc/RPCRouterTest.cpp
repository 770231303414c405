/*
 * Checks the table that leads from a "Module.Name" action to its handler: lookup, replacement,
 * removal by owner, module or name, and dispatch of a received call. Handlers made by Calls note
 * their tag and the action they were given, and Incoming builds the requests and collects the
 * reply texts. No socket or frame loop takes part: a dispatch has run its handler and stored any
 * reply by the time it returns, so the results are checked right after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/rpc/RPCResp.h"
#include "framework/rpc/RPCRouter.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Log.h"

namespace xq::framework {
using json::JInt;
using json::JObject;

namespace {

using runtime::LogCapture;
using runtime::LogLevel;

// The writer escapes every character outside ASCII.
const char* const kUnsupportedReply =
    R"({"T":"Resp","ID":11,"E":"RPC\u8BF7\u6C42\u4E0D\u652F\u6301"})";

// The handlers keep a pointer to this object, so it must outlive every dispatch that can reach
// them.
struct Calls {
  std::vector<std::string> log;
  OnRPCReq Handler(std::string tag) {
    return [this, tag](const RPCReqPtr& r) { log.push_back(tag + ":" + r->Action); };
  }
};

// With null replies no OnResp is set, which makes the request a push that cannot be answered.
RPCReqPtr Incoming(const std::string& action, std::vector<std::string>* replies) {
  auto req = RPCReq::Make(11, action, JObject::New());
  if (replies)
    req->OnResp = [replies](const RPCResp& r) { replies->push_back(r.ToJson()->ToString()); };
  return req;
}

TEST(RPCRouter, GetNeedsExactlyOneDot) {
  RPCRouter router;
  Calls calls;
  router.Register("Desk", "Reset", calls.Handler("a"));
  // An empty module is a valid key: ".Odd" has exactly one dot and splits into "" and "Odd".
  router.Register("", "Odd", calls.Handler("b"));
  struct Case {
    const char* action;
    bool found;
  };
  const Case cases[] = {{"Desk.Reset", true},  {"Desk", false},       {"Desk.Reset.X", false},
                        {"", false},           {".Odd", true},        {"desk.Reset", false},
                        {"Desk.reset", false}, {"Desk.Other", false}, {"Game.Reset", false}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<bool>(router.Get(c.action)), c.found) << c.action;

  LogCapture cap;
  // This form takes the whole action and splits it itself. No dot or two dots make it return false
  // and log one error each, hence the count of 2.
  EXPECT_FALSE(router.Register("Desk", calls.Handler("c")));
  EXPECT_FALSE(router.Register("A.B.C", calls.Handler("c")));
  EXPECT_EQ(cap.Count(LogLevel::Error, RPCRouter::kBadAction), 2);
  EXPECT_TRUE(router.Register("Friend.OnRequest", calls.Handler("d")));
  EXPECT_TRUE(router.Get("Friend.OnRequest"));
}

TEST(RPCRouter, LaterOwnerReplacesSameNameAndOwnersRemoveOnlyTheirOwn) {
  RPCRouter router;
  Calls calls;
  runtime::Lifetime board, watch;
  router.Register(
      "Desk", board.Token(),
      {{"OnStart", calls.Handler("board")}, {"OnPlayerChangeReady", calls.Handler("board")}});
  // OnStart exists under both owners, so the later one replaces it. The other two names differ in
  // spelling and are separate keys, so both stay.
  router.Register(
      "Desk", watch.Token(),
      {{"OnStart", calls.Handler("watch")}, {"OnPlayerChangeReadey", calls.Handler("watch")}});

  router.Dispatch(Incoming("Desk.OnStart", nullptr));
  router.Dispatch(Incoming("Desk.OnPlayerChangeReady", nullptr));
  router.Dispatch(Incoming("Desk.OnPlayerChangeReadey", nullptr));
  EXPECT_EQ(calls.log,
            (std::vector<std::string>{"watch:Desk.OnStart", "board:Desk.OnPlayerChangeReady",
                                      "watch:Desk.OnPlayerChangeReadey"}));

  // The watch board leaving removes its handlers only.
  router.Remove("Desk", watch.Token());
  // The board's earlier OnStart does not come back: it was replaced, not covered up for a while.
  EXPECT_FALSE(router.Get("Desk.OnStart"));
  EXPECT_FALSE(router.Get("Desk.OnPlayerChangeReadey"));
  EXPECT_TRUE(router.Get("Desk.OnPlayerChangeReady"));

  router.Register("Game", board.Token(), {{"OnAddMove", calls.Handler("board")}});
  // A token without a module removes that owner's handlers everywhere, here from both Desk and
  // Game.
  router.Remove(board.Token());
  EXPECT_EQ(router.HandlerCount(), 0u);

  // Removing a module drops every owner's handlers of it.
  router.Register("Desk", board.Token(), {{"Reset", calls.Handler("board")}});
  router.Register("Desk", watch.Token(), {{"OnWatchMsg", calls.Handler("watch")}});
  router.Register("Stall", watch.Token(), {{"OnSpeak", calls.Handler("watch")}});
  router.Remove("Desk");
  EXPECT_EQ(router.HandlerCount(), 1u);
  router.Remove("Stall", "OnSpeak");
  // Removing a module or name that was not registered does nothing.
  router.Remove("Nobody");
  router.Remove("Nobody", "X");
  EXPECT_EQ(router.HandlerCount(), 0u);
}

TEST(RPCRouter, HandlerOfDeadOwnerIsNeverCalled) {
  RPCRouter router;
  Calls calls;
  std::vector<std::string> replies;
  {
    runtime::Lifetime screen;
    router.Register("Desk", "Reset", calls.Handler("screen"), screen.Token());
  }
  // The owner's lifetime ended with the block above, so the caller gets the same answer as for an
  // action that nobody registered.
  router.Dispatch(Incoming("Desk.Reset", &replies));
  EXPECT_TRUE(calls.log.empty());
  EXPECT_EQ(replies, (std::vector<std::string>{kUnsupportedReply}));
}

TEST(RPCRouter, DispatchAnswersUnsupportedCallsAndSurvivesThrowingHandlers) {
  RPCRouter router;
  std::vector<std::string> replies;
  router.Dispatch(Incoming("Game.Nobody", &replies));
  // An action that cannot be split is answered as unsupported as well, so its caller is not left
  // waiting.
  router.Dispatch(Incoming("NoDot", &replies));
  router.Dispatch(Incoming("Game.Nobody", nullptr));  // a push: nothing to answer
  EXPECT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], kUnsupportedReply);

  replies.clear();
  router.Register("Game", "Boom", [](const RPCReqPtr&) { throw std::runtime_error("bad move"); });
  router.Register("Game", "RequestAIMove",
                  [](const RPCReqPtr& r) { r->RetSuccess(JInt::New(4660)); });
  LogCapture cap;
  router.Dispatch(Incoming("Game.Boom", &replies));
  router.Dispatch(Incoming("Game.RequestAIMove", &replies));
  EXPECT_EQ(cap.Count(LogLevel::Error, "RPC处理发生异常"), 1);
  EXPECT_TRUE(cap.Contains("bad move"));
  // The throwing handler leads to a log entry but no reply. The single reply comes from the second
  // call, which shows that the router still works after the exception.
  EXPECT_EQ(replies, (std::vector<std::string>{R"({"T":"Resp","ID":11,"P":4660})"}));
}

}  // namespace
}  // namespace xq::framework
