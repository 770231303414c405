#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/TestDriver.h"
#include "runtime/web/WebClient.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"

namespace xq::runtime {
namespace {

using test::HttpTestServer;
using test::StepUntil;

// Order of members matters: the client goes before the loop it posts to.
struct WebClientFixture : ::testing::Test {
  TestDriver driver;
  HttpTestServer server;
  std::unique_ptr<WebClient> client = std::make_unique<WebClient>();

  std::shared_ptr<WebTransfer> Run(WebRequest req) {
    auto t = client->Start(std::move(req));
    EXPECT_TRUE(StepUntil(driver, [&] { return t->IsDone(); }));
    return t;
  }
};

TEST_F(WebClientFixture, SendsMethodContentTypeAndBodyOfEachKind) {
  struct Case {
    const char* name;
    WebRequest request;
    std::string echo;
  };
  std::string binary("a\0b\xff", 4);
  Case cases[] = {
      {"get", WebRequest::Get(server.Url("/echo")), "GET\n\n"},
      {"form", WebRequest::FormPost(server.Url("/echo"), {{"user", "li si"}, {"pw", "a&b=c/中"}}),
       "POST\napplication/x-www-form-urlencoded\nuser=li%20si&pw=a%26b%3Dc%2F%E4%B8%AD"},
      {"raw",
       WebRequest::RawPost(server.Url("/echo"), binary,
                           {{"Content-Type", "application/octet-stream"}}),
       "POST\napplication/octet-stream\n" + binary},
      {"empty form", WebRequest::FormPost(server.Url("/echo"), {}),
       "POST\napplication/x-www-form-urlencoded\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Run(c.request);
    EXPECT_EQ(t->Error(), "");
    EXPECT_EQ(t->Status(), 200);
    EXPECT_EQ(t->Text(), c.echo);
    EXPECT_EQ(t->Bytes().size(), c.echo.size());
    EXPECT_FLOAT_EQ(t->Progress(), 1.0f);
  }
  for (const auto& r : server.RequestsTo("/echo")) {
    EXPECT_FALSE(r.chunked);
    EXPECT_EQ(r.Header("expect"), "");
  }
}

TEST_F(WebClientFixture, ErrorStatusIsAnErrorWithTheBodyKept) {
  for (int code : {404, 500}) {
    auto t = Run(WebRequest::Get(server.Url("/status/" + std::to_string(code))));
    EXPECT_EQ(t->Error(), "HTTP error " + std::to_string(code));
    EXPECT_EQ(t->Status(), code);
    EXPECT_EQ(t->Text(), "status " + std::to_string(code));
  }
}

TEST_F(WebClientFixture, ResetOrRefusedConnectionIsAnError) {
  auto reset = Run(WebRequest::Get(server.Url("/reset")));
  EXPECT_TRUE(reset->HasError());
  EXPECT_EQ(reset->Status(), 0);

  uint16_t closedPort;
  {
    HttpTestServer gone;
    closedPort = gone.Port();
  }
  auto refused = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/echo"));
  EXPECT_TRUE(refused->HasError());
}

TEST_F(WebClientFixture, TransportTimeOutEndsASlowAnswer) {
  auto t = Run(WebRequest::Get(server.Url("/delay?ms=3000"), 1.0));
  EXPECT_NE(t->Error().find("imed out"), std::string::npos) << t->Error();
  server.ReleaseHeld();
}

TEST_F(WebClientFixture, AnswerLongerThanTheByteLimitFailsWithNoBody) {
  server.Route("/big", [](const test::HttpTestRequest&) {
    test::HttpTestResponse r;
    r.body.assign(300 * 1024, 'x');
    return r;
  });
  WebRequest limited = WebRequest::Get(server.Url("/big"));
  limited.maxBytes = 100 * 1024;
  auto cut = Run(limited);
  EXPECT_EQ(cut->Error(), "Response too large");
  EXPECT_EQ(cut->Bytes().size(), 0u);

  limited.maxBytes = 300 * 1024;
  auto whole = Run(limited);
  EXPECT_EQ(whole->Error(), "");
  EXPECT_EQ(whole->Bytes().size(), 300u * 1024);
}

TEST(WebRequestTimeout, NoLimitStillHasTheTransportCap) {
  struct Case {
    double given;
    double applied;
  };
  for (Case c :
       {Case{-1, WebRequest::kTransportCapSeconds}, Case{0, WebRequest::kTransportCapSeconds},
        Case{2.5, 2.5}, Case{1e6, WebRequest::kTransportCapSeconds}}) {
    WebRequest r = WebRequest::Get("http://x", c.given);
    EXPECT_DOUBLE_EQ(r.TransportTimeout(), c.applied) << c.given;
  }
}

TEST_F(WebClientFixture, CompletionRunsInALaterFrameOnTheLoop) {
  int calls = 0;
  bool inFrame = false;
  auto t = client->Start(WebRequest::Get(server.Url("/echo")), [&](const WebTransfer& done) {
    calls++;
    inFrame = driver.loop().InFrame();
    EXPECT_TRUE(done.IsDone());
  });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(StepUntil(driver, [&] { return calls > 0; }));
  EXPECT_TRUE(inFrame);
  driver.Steps(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client->Running(), 0u);
}

TEST_F(WebClientFixture, CancelledTransferIsNeverDelivered) {
  int calls = 0;
  auto t =
      client->Start(WebRequest::Get(server.Url("/hold")), [&](const WebTransfer&) { calls++; });
  ASSERT_TRUE(StepUntil(driver, [&] { return server.Held() == 1; }));
  client->Cancel(t);
  EXPECT_EQ(client->Running(), 0u);
  server.ReleaseHeld();
  ASSERT_TRUE(StepUntil(driver, [&] { return server.Answered() == 1; }));
  driver.Steps(5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t->IsDone());
}

TEST_F(WebClientFixture, DestroyedClientDeliversNothing) {
  int calls = 0;
  auto held =
      client->Start(WebRequest::Get(server.Url("/hold")), [&](const WebTransfer&) { calls++; });
  auto quick =
      client->Start(WebRequest::Get(server.Url("/echo")), [&](const WebTransfer&) { calls++; });
  // Let the quick one be posted to the loop but not yet delivered.
  ASSERT_TRUE(test::WaitUntil([&] { return server.Held() == 1 && client->Running() == 1; }));
  client.reset();
  driver.Steps(3);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(held->IsDone());
  server.ReleaseHeld();
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"", ""}, Case{"aZ09-._~", "aZ09-._~"}, Case{"a b+c", "a%20b%2Bc"},
                 Case{"&=?/#%", "%26%3D%3F%2F%23%25"}, Case{"中", "%E4%B8%AD"}}) {
    EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace xq::runtime
