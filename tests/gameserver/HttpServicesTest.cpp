// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <stdexcept>

#include "gameserver/HttpServices.h"
#include "gameserver/PlatformReports.h"

namespace xq::gameserver {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A blocking HTTP/1.1 client on one kept-alive connection.
class Client {
 public:
  // Connects in the constructor and throws boost::system::system_error when nobody listens, which
  // the test of Stop relies on. stream_ is built from io_, so io_ must stay declared before it:
  // members are constructed in that order and destroyed in reverse.
  explicit Client(uint16_t port) : stream_(io_) {
    stream_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
  }

  http::response<http::string_body> Send(http::verb verb, const std::string& target,
                                         const std::string& body = {},
                                         const std::string& type = {}) {
    // The 11 is HTTP/1.1, where a connection stays open unless a side asks to close it, so one
    // Client can send many requests in turn.
    http::request<http::string_body> req{verb, target, 11};
    req.set(http::field::host, "127.0.0.1");
    if (!type.empty()) req.set(http::field::content_type, type);
    req.body() = body;
    // Works out Content-Length from the body, so it must come after the body is set and before the
    // write.
    req.prepare_payload();
    http::write(stream_, req);
    http::response<http::string_body> res;
    // A read may take in more bytes than one response needs. The buffer is a member so that such
    // bytes are still there for the next Send.
    http::read(stream_, buffer_, res);
    return res;
  }
  http::response<http::string_body> Get(const std::string& target) {
    return Send(http::verb::get, target);
  }

 private:
  net::io_context io_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
};

// The reply's text is the route's own name, so a test can tell from the body which of several
// matching routes answered.
HttpServiceReply Named(const std::string& name) { return HttpServiceReply::Text(name); }

TEST(HttpServices, RoutesByLongestWholeSegmentPrefix) {
  HttpServices services;
  ASSERT_TRUE(services.Start());
  ASSERT_NE(services.Port(), 0);
  services.Route("/account", [](const HttpServiceRequest&) { return Named("account"); });
  services.Route("/account/realname", [](const HttpServiceRequest&) { return Named("realname"); });
  services.Route("/notice/", [](const HttpServiceRequest&) { return Named("notice"); });

  // A null body means that only the status is checked. A prefix matches at whole segments:
  // "/account/realnames" is not under "/account/realname" and falls back to "/account", while
  // "/accounts" matches nothing. A route registered with a closing slash, "/notice/", does not
  // take "/notice" itself.
  struct Case {
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"/account", 200, "account"},
      {"/account/login?x=1", 200, "account"},
      {"/account/realname/query", 200, "realname"},
      {"/account/realnames", 200, "account"},
      {"/accounts", 404, nullptr},
      {"/notice/today", 200, "notice"},
      {"/notice", 404, nullptr},
      {"/", 404, nullptr},
  };
  Client client(services.Port());
  for (const auto& c : cases) {
    auto res = client.Get(c.target);
    EXPECT_EQ(res.result_int(), static_cast<unsigned>(c.status)) << c.target;
    if (c.body) {
      EXPECT_EQ(res.body(), c.body) << c.target;
    }
  }
  // Requests that no route took are logged as well: the three that got 404 count among the eight.
  EXPECT_EQ(services.Requests().size(), std::size(cases));
  // Counted by path and not by the route that answered: "/account", "/account/login",
  // "/account/realname/query" and "/account/realnames" make four, though the third went to the
  // longer route. "/accounts" stays out here too.
  EXPECT_EQ(services.RequestsTo("/account").size(), 4u);
}

TEST(HttpServices, HandlerSeesDecodedQueryFormAndHeaders) {
  HttpServices services;
  ASSERT_TRUE(services.Start());
  // The handler fills this before its reply can go out, so the test may read it once Send has
  // returned.
  HttpServiceRequest seen;
  services.Route("/echo", [&](const HttpServiceRequest& r) {
    seen = r;
    return HttpServiceReply::Json("{\"ok\":1}", 201);
  });
  Client client(services.Port());
  // The escaped & and = inside the first value show that pairs have to be split before they are
  // decoded; the other way round, "a%26b%3Dc" would break into two parameters. "empty=" and "bare"
  // both count as present.
  auto res = client.Send(http::verb::post, "/echo/x?name=a%26b%3Dc&sp=1+2&empty=&bare",
                         "pass=%25%2B+x&json=%7B%22a%22%3A1%7D&name=form",
                         "application/x-www-form-urlencoded");
  EXPECT_EQ(res.result_int(), 201u);
  EXPECT_EQ(res[http::field::content_type], "application/json");
  EXPECT_EQ(res.body(), "{\"ok\":1}");
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/echo/x");
  EXPECT_EQ(seen.Query("name"), "a&b=c");
  EXPECT_EQ(seen.Query("sp"), "1 2");
  EXPECT_TRUE(seen.HasQuery("empty"));
  EXPECT_TRUE(seen.HasQuery("bare"));
  EXPECT_FALSE(seen.HasQuery("missing"));
  // "%25%2B+x" decodes to a percent sign, a plus, a space and x: an escaped plus stays a plus, a
  // bare one becomes a space.
  EXPECT_EQ(seen.Form("pass"), "%+ x");
  EXPECT_EQ(seen.Form("json"), "{\"a\":1}");
  EXPECT_EQ(seen.Param("name"), "form");  // the body wins over the query
  // The form has no "sp", so Param falls back to the query.
  EXPECT_EQ(seen.Param("sp"), "1 2");
  EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(HttpServices, FailingHandlerGives500AndOversizedBody413) {
  HttpServices services;
  HttpServices::Options options;
  options.maxBodyBytes = 64;
  ASSERT_TRUE(services.Start(options));
  // The return type has to be written out: a lambda that only throws would be deduced to return
  // void.
  services.Route("/boom", [](const HttpServiceRequest&) -> HttpServiceReply {
    throw std::runtime_error("scripted");
  });
  services.Route("/ok", [](const HttpServiceRequest&) { return Named("ok"); });
  {
    Client client(services.Port());
    auto res = client.Get("/boom");
    EXPECT_EQ(res.result_int(), 500u);
    // The connection stays usable after a failing handler.
    EXPECT_EQ(client.Get("/ok").body(), "ok");
  }
  Client client(services.Port());
  // 65 bytes is the smallest body past the limit of 64. The route exists, so the status comes from
  // the size and not from a missing handler.
  auto res = client.Send(http::verb::post, "/ok", std::string(65, 'x'), "text/plain");
  EXPECT_EQ(res.result_int(), 413u);
}

TEST(HttpServices, RoutesChangeWhileRunningAndStopFreesThePort) {
  HttpServices services;
  ASSERT_TRUE(services.Start());
  uint16_t port = services.Port();
  EXPECT_EQ(services.Url("/a"), "http://127.0.0.1:" + std::to_string(port) + "/a");
  // One connection is used through all the route changes, which shows that routes are looked up
  // for each request and not fixed when a client connects.
  Client client(port);
  EXPECT_EQ(client.Get("/a").result_int(), 404u);
  services.Route("/a", [](const HttpServiceRequest&) { return Named("one"); });
  EXPECT_EQ(client.Get("/a").body(), "one");
  // Registering the same prefix again replaces its handler.
  services.Route("/a", [](const HttpServiceRequest&) { return Named("two"); });
  EXPECT_EQ(client.Get("/a").body(), "two");
  services.Unroute("/a");
  EXPECT_EQ(client.Get("/a").result_int(), 404u);

  services.Stop();
  EXPECT_FALSE(services.Running());
  // The braces matter: as a statement, Client(port) would declare a variable named port instead of
  // connecting.
  EXPECT_THROW(Client{port}, boost::system::system_error);
  // The same port can be taken again, as the gameserver's --http-port does.
  HttpServices again;
  std::string error;
  HttpServices::Options options;
  options.port = port;
  ASSERT_TRUE(again.Start(options, &error)) << error;
  EXPECT_EQ(again.Port(), port);
}

TEST(HttpServices, BadAddressOrTakenPortFailsWithAReason) {
  HttpServices first;
  ASSERT_TRUE(first.Start());
  HttpServices second;
  std::string error;
  HttpServices::Options options;
  options.port = first.Port();
  EXPECT_FALSE(second.Start(options, &error));
  EXPECT_NE(error.find("bind"), std::string::npos) << error;
  options.address = "not an address";
  // Port 0 rules out a taken port, so only the address can make this Start fail.
  options.port = 0;
  EXPECT_FALSE(second.Start(options, &error));
  EXPECT_NE(error.find("address"), std::string::npos) << error;
  // Two failed starts on the same object leave it stopped.
  EXPECT_FALSE(second.Running());
}

TEST(HttpServices, UrlDecodeLeavesBrokenEscapesAsTheyAre) {
  // An escape needs two hex digits. "100%" has none after the sign, "%2" has one and "%zz" has two
  // characters that are not hex, so all three come out unchanged. "%E4%B8%AD" gives the three
  // UTF-8 bytes of one character.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a%20b", "a b"}, {"%E4%B8%AD", "\xE4\xB8\xAD"},
      {"100%", "100%"}, {"%2", "%2"},
      {"%zz", "%zz"},   {"a+b", "a b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
}

// The platform's report side answers in the platform's own form, so that the
// client's heartbeat, log upload and feedback mark succeed against it.
TEST(PlatformReports, ReportsAndFeedbackAreAnsweredInThePlatformsForm) {
  HttpServices services;
  ASSERT_TRUE(services.Start());
  // Constructing this puts the report routes on the running services; the test reaches them only
  // over HTTP.
  PlatformReports reports(services);
  Client client(services.Port());
  struct Case {
    http::verb verb;
    const char* target;
    unsigned status;
    const char* body;
  } cases[] = {
      {http::verb::post, "/api/report/alive", 200, R"({"P":{}})"},
      {http::verb::post, "/api/report/upload", 200, R"({"P":{"hbTime":0}})"},
      {http::verb::post, "/api/feedback/redpoint", 200, R"({"P":false})"},
      {http::verb::get, "/api/report/alive", 400, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The body "x" is not JSON despite its declared type, and the posts still succeed. The same
    // path answers 400 to a GET, so the method decides there.
    auto res = client.Send(c.verb, c.target, "x", "application/json");
    EXPECT_EQ(res.result_int(), c.status);
    if (c.body) {
      EXPECT_EQ(res.body(), c.body);
    }
  }
}

}  // namespace
}  // namespace xq::gameserver
