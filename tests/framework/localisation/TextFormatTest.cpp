#include <gtest/gtest.h>

#include "framework/localisation/TextFormat.h"

using namespace xq::framework;

TEST(TextFormat, CompositeFormatting) {
  struct Case {
    const char* format;
    FormatArgs args;
    const char* expected;
  };
  // A width counts characters, not bytes: 中 takes three bytes in UTF-8 and still gets two spaces
  // in a field of three. D2 sets a minimum number of digits, so 123 is not cut, and the minus sign
  // of -7 is not counted among the three of D3. Number formats do not affect strings.
  const Case cases[] = {
      {"{0}:{1}", {1, "b"}, "1:b"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{{0}}}", {7}, "{7}"},
      {"[{0,3}]", {5}, "[  5]"},
      {"[{0,-3}]", {5}, "[5  ]"},
      {"[{0,3}]", {"中"}, "[  中]"},
      {"{0:D2}:{1:D2}", {5, 123}, "05:123"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:N0}", {"x"}, "x"},
      {"{0}", {2.5}, "2.5"},
      {"{0}", {3.0}, "3"},
      {"{0}", {true}, "True"},
      {"plain", {}, "plain"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_TRUE(FormatText(c.format, c.args, out, error)) << c.format << ": " << error;
    EXPECT_EQ(out, c.expected) << c.format;
  }
}

TEST(TextFormat, MalformedPlaceholdersAreReported) {
  // The first entry is well formed and fails only because a single argument is passed, which
  // leaves index 1 without a value.
  for (const char* bad : {"{1}", "{", "}", "{x}", "{-1}", "{0,x}", "a{0"}) {
    std::string out, error;
    EXPECT_FALSE(FormatText(bad, {1}, out, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
