// What the server's activity query answers for what a client holds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameserver/ActivityActions.h"

namespace xq::gameserver {
namespace {

// The map a client holds goes from activity id to version, and the reply has a member for an id
// whose version differs or that is not held yet. An id the catalogue does not have, such as 42,
// comes back as null so that the client can drop it.
TEST(ActivityCatalog, AnswersOnlyTheChangesAgainstWhatIsHeld) {
  constexpr int64_t now = 1'800'000'000;
  struct Case {
    const char* name;
    std::map<int, int> held;
    std::vector<std::string> members;
  };
  const std::vector<Case> cases = {
      {"nothing held", {}, {"1", "2", "3", "4", "5", "6", "7"}},
      {"all held", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, {}},
      {"an older version and an unknown id",
       {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {42, 3}},
       {"1", "42"}},
  };
  ActivityCatalog catalog(now);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::JObjectPtr reply = catalog.Changes(c.held, false);
    EXPECT_EQ(reply->Keys(), c.members);
    if (c.held.count(42)) {
      EXPECT_TRUE(reply->Item("42")->IsNull());
    }
  }
  json::JObjectPtr zh = catalog.Changes({}, false), en = catalog.Changes({}, true);
  EXPECT_EQ(zh->Item("1")->Item("title")->AsString(), "新版本公告");
  EXPECT_EQ(en->Item("1")->Item("title")->AsString(), "What's new");
  EXPECT_FALSE(zh->Item("1")->AsObject()->Find("image")) << "no pictures without HTTP";
  // Activity 6 has not begun and 7 is already over, yet both are in the first case's reply, so the
  // times do not filter the answer.
  EXPECT_GT(zh->Item("6")->Item("beginTime")->AsLong(), now);
  EXPECT_LT(zh->Item("7")->Item("endTime")->AsLong(), now);

  // Added, changed (a newer version) and withdrawn.
  catalog.SetPictureBase("http://127.0.0.1:9");
  catalog.Put(json::JObject::Parse(
      R"({"_id":2,"version":2,"sortId":2,"beginTime":0,"endTime":0,"gotoType":1,"gotoViewName":"VipDialog"})"));
  catalog.Put(
      json::JObject::Parse(R"({"_id":8,"version":1,"sortId":8,"beginTime":0,"endTime":0})"));
  catalog.Withdraw(5);
  json::JObjectPtr after =
      catalog.Changes({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, false);
  // Current entries come first, then the nulls: 2 is held at version 1 but now stands at 2, 8 is
  // new, and the withdrawn 5 follows although its id is smaller than 8.
  EXPECT_EQ(after->Keys(), (std::vector<std::string>{"2", "8", "5"}));
  EXPECT_EQ(after->Item("2")->Item("image")->AsString(), "http://127.0.0.1:9/activity/2.png");
  EXPECT_TRUE(after->Item("5")->IsNull());
}

TEST(ActivityCatalog, PicturesAreSmallPngsOfOneColourPerId) {
  const std::string a = ActivityCatalog::PictureOf(1), b = ActivityCatalog::PictureOf(2);
  // These eight bytes are the PNG signature; it holds no zero byte, so comparing with a C string
  // covers its full length.
  EXPECT_EQ(a.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(a, b);
  EXPECT_LT(a.size(), 8000u);
}

}  // namespace
}  // namespace xq::gameserver
