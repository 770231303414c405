#pragma once

// A second player at the game server: a plain loopback socket that logs in
// with an open id of its own and then speaks the desk protocol as the test
// tells it (calls answered in order, pushes kept until a test asks for them).
// It stands opposite a client under test, or beside it as a watcher.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "json/JToken.h"
#include "support/WsTestClient.h"

namespace xq::test {

class DeskPeer {
 public:
  DeskPeer(uint16_t port, const std::string& openid, double timeoutSeconds = 5)
      : c(port, timeoutSeconds), openid(openid) {
    EXPECT_TRUE(c.Handshake());
    LogIn();
  }
  void LogIn() {
    json::JObjectPtr r =
        c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" + openid +
                                 R"("},"lang":"zh"})");
    ASSERT_TRUE(r && r->Item("P")->IsObject()) << (r ? r->ToString() : "no reply");
    login = r->Item("P")->GetObject();
    id = login->Item("id")->OptLong(0);
  }
  // The reply's result; null (and a failure) when the call was refused or got
  // no answer.
  json::JObjectPtr Ok(const std::string& action, const std::string& param = "{}") {
    json::JObjectPtr r = c.Call(action, param);
    if (!r || !r->Item("E")->IsNone()) {
      ADD_FAILURE() << openid << " " << action << ": " << (r ? r->ToString() : "no reply");
      return nullptr;
    }
    json::JObjectPtr p = r->Item("P")->GetObject();
    return p ? p : json::JObject::New();
  }
  // The refusal's text of a call ("" when it succeeded or got no answer).
  std::string Refused(const std::string& action, const std::string& param = "{}") {
    json::JObjectPtr r = c.Call(action, param);
    return r ? r->Item("E")->OptString() : std::string();
  }
  // The next push with the action (its parameters); null and a failure when
  // none came within the socket's time-out.
  json::JObjectPtr Push(const std::string& action) {
    json::JObjectPtr f = c.AwaitPush(action);
    if (!f) {
      ADD_FAILURE() << openid << ": no push " << action;
      return nullptr;
    }
    json::JObjectPtr p = f->Item("P")->GetObject();
    return p ? p : json::JObject::New();
  }

  WsTestClient c;
  std::string openid;
  int64_t id = 0;
  json::JObjectPtr login;
};

}  // namespace xq::test
