/*
 * Builds Today from JSON texts and checks that its fields come from the reply, while absent or
 * mistyped parts fall back to zero or an empty object.
 */
#include <gtest/gtest.h>

#include "core/client/Today.h"

using namespace xq::core;
using namespace xq::json;
using xq::json::JToken;
using xq::json::JTokenPtr;

TEST(Today, ReadsTheLoginRepliesDayRecord) {
  Today t(JToken::Parse(R"({"TimeZone": 8, "Friend": {"SendCoin_3": true},
                            "OnlineGameOver": {"adTimes": 2}})"));
  EXPECT_EQ(t.TimeZone, 8);
  EXPECT_EQ(t.OnlineGameOver->Item("adTimes")->OptInt(0), 2);
  JTokenPtr v;
  EXPECT_TRUE(t.GetTodayValue("SendCoin_3", v));
  EXPECT_TRUE(v->AsBool());
  // v still holds the token found above, so the null check after this miss shows that
  // GetTodayValue clears its out parameter.
  EXPECT_FALSE(t.GetTodayValue("GetCoin", v));
  EXPECT_FALSE(v);

  t.SetTodayValue("SendCoin_7", JToken::Create(true));
  ASSERT_TRUE(t.GetTodayValue("SendCoin_7", v));
  EXPECT_TRUE(v->AsBool());
  EXPECT_EQ(t.Friend->Count(), 1) << "the server's object is left as it came";
  EXPECT_EQ(t.ToString(), "TimeZone: 8, Friend: {\"SendCoin_3\":true}");
}

TEST(Today, MissingOrWrongPartsReadAsEmpty) {
  // The second text gives each key a value of the wrong type, and the third is an array at the
  // root.
  for (const char* text :
       {R"({})", R"({"TimeZone": "x", "Friend": [1], "OnlineGameOver": 3})", R"([1, 2])"}) {
    Today t(JToken::Parse(text));
    EXPECT_EQ(t.TimeZone, 0) << text;
    EXPECT_EQ(t.Friend->Count(), 0) << text;
    EXPECT_EQ(t.OnlineGameOver->Count(), 0) << text;
    JTokenPtr v;
    EXPECT_FALSE(t.GetTodayValue("GetCoin", v)) << text;
  }
  Today none(nullptr);
  EXPECT_EQ(none.ToString(), "TimeZone: 0, Friend: {}");
}
