/*
 * Checks how calls and replies turn into JSON frames and back, and what part of a frame's content
 * reaches the log. Encoding is compared as exact text, which fixes the member order as T, ID, A, P
 * for calls and T, ID, E, P, EX for replies. A call is written as "Req" when it has an OnResp
 * callback and as "Push" when it has none. Decoding starts from a parsed object and ends in a
 * filled request or reply, or in a JInvalidTypeException.
 */
#include <gtest/gtest.h>

#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "framework/rpc/RpcLogText.h"
#include "json/JToken.h"

namespace xq::framework {
using json::JInvalidTypeException;
using json::JNone;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;
using json::JType;

namespace {

JObjectPtr Obj(const std::string& text) { return JObject::Parse(text); }

TEST(RpcFrame, CallsAndRepliesEncodeInMemberOrder) {
  auto noop = [](const RPCResp&) {};
  struct Case {
    const char* name;
    int64_t id;
    const char* action;
    const char* param;  // null: no parameters
    bool awaitsReply;
    const char* frame;
  };
  // Null parameters leave "P" out, while an empty object is written as "P":{}. The large id is
  // 2^32 + 5, so an id cut to 32 bits would come out as 5.
  const Case cases[] = {
      {"call without params", 5, "User.Login", nullptr, true,
       R"({"T":"Req","ID":5,"A":"User.Login"})"},
      {"push without params", 5, "User.Login", nullptr, false,
       R"({"T":"Push","ID":5,"A":"User.Login"})"},
      {"empty params kept", 6, "Desk.Leave", "{}", true,
       R"({"T":"Req","ID":6,"A":"Desk.Leave","P":{}})"},
      {"params", 7, "Desk.Join", R"({"id":3,"pwd":"x"})", true,
       R"({"T":"Req","ID":7,"A":"Desk.Join","P":{"id":3,"pwd":"x"}})"},
      {"large id", 4294967301LL, "A.B", nullptr, false,
       R"({"T":"Push","ID":4294967301,"A":"A.B"})"},
  };
  for (const Case& c : cases) {
    auto req = RPCReq::Make(c.id, c.action, c.param ? Obj(c.param) : nullptr);
    if (c.awaitsReply) req->OnResp = noop;
    EXPECT_EQ(req->ToJson()->ToString(), c.frame) << c.name;
  }

  struct RespCase {
    const char* name;
    // Without a value the reply is a success and has no "E" member.
    std::optional<std::string> error;
    const char* ret;
    const char* extra;
    const char* frame;
  };
  const RespCase replies[] = {
      {"bare success", std::nullopt, nullptr, nullptr, R"({"T":"Resp","ID":7})"},
      {"error", std::string("no"), nullptr, nullptr, R"({"T":"Resp","ID":7,"E":"no"})"},
      {"all members", std::string("e"), R"({"a":1})", R"({"x":2})",
       R"({"T":"Resp","ID":7,"E":"e","P":{"a":1},"EX":{"x":2}})"},
  };
  auto req = RPCReq::Make(7, "A.B", nullptr);
  for (const RespCase& c : replies) {
    RPCResp r(req, c.error, c.ret ? JTokenPtr(Obj(c.ret)) : nullptr,
              c.extra ? Obj(c.extra) : nullptr);
    EXPECT_EQ(r.ToJson()->ToString(), c.frame) << c.name;
  }
}

TEST(RpcFrame, ReceivedCallsDecodeOrAreMalformed) {
  struct Case {
    const char* frame;
    bool ok;
    int64_t id;
    const char* action;
    const char* param;  // compact text of the decoded parameters
  };
  // The id must be a whole number and the action a text, or the frame is malformed. The parameters
  // are treated more mildly: a missing "P", or one that is not an object such as [1], becomes an
  // empty object.
  const Case cases[] = {
      {R"({"T":"Req","ID":1,"A":"Game.OnAddMove","P":{"m":1}})", true, 1, "Game.OnAddMove",
       R"({"m":1})"},
      {R"({"T":"Push","ID":2,"A":"Desk.Reset"})", true, 2, "Desk.Reset", "{}"},
      {R"({"T":"Push","ID":3,"A":"Desk.Reset","P":[1]})", true, 3, "Desk.Reset", "{}"},
      {R"({"T":"Push","ID":9000000000,"A":"X.Y"})", true, 9000000000LL, "X.Y", "{}"},
      {R"({"T":"Push","A":"Desk.Reset"})", false, 0, nullptr, nullptr},
      {R"({"T":"Push","ID":"1","A":"Desk.Reset"})", false, 0, nullptr, nullptr},
      {R"({"T":"Push","ID":1.5,"A":"Desk.Reset"})", false, 0, nullptr, nullptr},
      {R"({"T":"Push","ID":1})", false, 0, nullptr, nullptr},
      {R"({"T":"Push","ID":1,"A":7})", false, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    auto frame = Obj(c.frame);
    if (!c.ok) {
      EXPECT_THROW(RPCReq::FromFrame(*frame), JInvalidTypeException) << c.frame;
      continue;
    }
    RPCReqPtr req = RPCReq::FromFrame(*frame);
    EXPECT_EQ(req->ID, c.id) << c.frame;
    EXPECT_EQ(req->Action, c.action) << c.frame;
    // Handlers may read members of Param without a null check, because decoding fills it in even
    // when the frame has no "P".
    ASSERT_TRUE(req->Param) << c.frame;
    EXPECT_EQ(req->Param->ToString(), c.param) << c.frame;
    // Decoding sets no callback, even for a "Req" frame. Whoever receives the call must attach
    // OnResp before a reply can go out.
    EXPECT_FALSE(req->NeedResp());
  }
}

TEST(RpcFrame, RepliesDecodeErrorResultAndExtra) {
  auto req = RPCReq::Make(3, "A.B", nullptr);
  struct Case {
    const char* frame;
    bool ok;
    std::optional<std::string> error;
    JType ret;
    bool extra;
  };
  // A null "E" counts as no error. A missing "P" gives a token of type None, but a null "P" gives
  // type Null, so the two can be told apart. An "EX" that is not an object is dropped without
  // failing the reply.
  const Case cases[] = {
      {R"({"T":"Resp","ID":3})", true, std::nullopt, JType::None, false},
      {R"({"T":"Resp","ID":3,"E":"full"})", true, std::string("full"), JType::None, false},
      {R"({"T":"Resp","ID":3,"E":null,"P":5})", true, std::nullopt, JType::Number, false},
      {R"({"T":"Resp","ID":3,"P":[1],"EX":{"a":1}})", true, std::nullopt, JType::Array, true},
      {R"({"T":"Resp","ID":3,"P":null,"EX":[1]})", true, std::nullopt, JType::Null, false},
      // An error that is not a text cannot be shown and must not pass for success.
      {R"({"T":"Resp","ID":3,"E":0})", false, std::nullopt, JType::None, false},
      {R"({"T":"Resp","ID":3,"E":{"msg":"x"}})", false, std::nullopt, JType::None, false},
  };
  for (const Case& c : cases) {
    auto frame = Obj(c.frame);
    if (!c.ok) {
      EXPECT_THROW(RPCResp::FromFrame(req, *frame), JInvalidTypeException) << c.frame;
      continue;
    }
    RPCResp r = RPCResp::FromFrame(req, *frame);
    EXPECT_EQ(r.Error, c.error) << c.frame;
    EXPECT_EQ(r.Success(), !c.error) << c.frame;
    // Ret points to a token even when the reply has no "P", so callers can ask for its type
    // straight away.
    ASSERT_TRUE(r.Ret) << c.frame;
    EXPECT_EQ(r.Ret->Type(), c.ret) << c.frame;
    EXPECT_EQ(static_cast<bool>(r.Extra), c.extra) << c.frame;
    EXPECT_FALSE(r.IsNetErr);
    EXPECT_EQ(r.Req, req);
  }
}

TEST(RpcFrame, RetAnswersCallsAndIgnoresPushes) {
  std::vector<std::string> sent;
  auto call = RPCReq::FromFrame(*Obj(R"({"T":"Req","ID":7,"A":"Game.RequestAIMove"})"));
  call->OnResp = [&](const RPCResp& r) { sent.push_back(r.ToJson()->ToString()); };
  call->RetSuccess();
  call->RetError("e");
  // Each Ret call runs the callback again. Nothing in the request holds back a second reply, so a
  // handler must answer once.
  EXPECT_EQ(sent,
            (std::vector<std::string>{R"({"T":"Resp","ID":7})", R"({"T":"Resp","ID":7,"E":"e"})"}));

  auto push = RPCReq::FromFrame(*Obj(R"({"T":"Push","ID":8,"A":"Game.OnAddMove"})"));
  push->RetSuccess();  // no callback: nothing happens, nothing crashes
  push->RetError("e");
}

TEST(RpcLogText, CredentialsAreLeftOutAtAnyDepthAndLongTextIsCut) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A matching member goes together with its whole value, so "data" takes the harmless parts
  // inside it along. Names match in any letter case but only as a whole: "Password" is removed and
  // "tokens" stays.
  const Case cases[] = {
      {R"({"id":1,"token":"t","lang":"zh"})", R"({"id":1,"lang":"zh"})"},
      {R"({"udid":"u","data":{"user":"x","pwd":"p"}})", R"({"udid":"u"})"},
      {R"({"desk":{"passwd":"1234","id":2}})", R"({"desk":{"id":2}})"},
      {R"({"list":[{"Password":"p","cardid":"110","cardname":"n","ok":1}]})",
       R"({"list":[{"ok":1}]})"},
      {R"({"tokens":1})", R"({"tokens":1})"},
      {R"({"user":{"idNum":"110105","name":"n"}})", R"({"user":{"name":"n"}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(RpcLogText(Obj(c.in)), c.out) << c.in;

  // The logged copy is private: the frame itself keeps its members.
  auto frame = Obj(R"({"token":"t"})");
  RpcLogText(frame);
  // Filtering the frame in place would take the token away from the code that still has to use it.
  EXPECT_EQ(frame->Item("token")->AsString(), "t");

  EXPECT_EQ(RpcLogText(nullptr), "");
  EXPECT_EQ(RpcLogText(JNone::New("P")), "");

  std::string big = "{\"s\":\"" + std::string(5000, 'a') + "\"}";
  std::string shown = RpcLogText(Obj(big));
  // The 32 bytes leave room for the note added at the cut; the full text would be 5,008 bytes.
  EXPECT_LT(shown.size(), kRpcLogTextMax + 32);
  EXPECT_NE(shown.find("bytes)"), std::string::npos);
  // Cutting never splits a UTF-8 character.
  std::string cjk;
  // The character takes three bytes in UTF-8, so the text is 1,800 bytes long.
  for (int i = 0; i < 600; i++) cjk += "象";
  std::string cut = CutForLog(cjk);
  // What stands before the dots must be a multiple of three bytes. A cut inside a character would
  // leave a remainder of 1 or 2.
  EXPECT_EQ(cut.substr(0, cut.find("...")).size() % 3, 0u);
}

}  // namespace
}  // namespace xq::framework
