/*
 * Parses one small document, reads it by key and by dotted path, and writes it back in the same
 * member order.
 */
#include <gtest/gtest.h>

#include "framework/json/Json.h"

using namespace xq::framework;

TEST(JsonSmoke, ParsesAndWritesOrdinaryDocument) {
  const char* text = R"({"a":1,"b":[true,null,"x\u00e9"],"c":{"d":2.5}})";
  JObjectPtr o = JObject::Parse(text);
  ASSERT_TRUE(o);
  EXPECT_EQ(o["a"]->AsInt(), 1);
  EXPECT_EQ(o->Get("c.d")->AsDouble(), 2.5);
  EXPECT_EQ(o->ToString(), R"({"a":1,"b":[true,null,"x\u00E9"],"c":{"d":2.5}})");
}
