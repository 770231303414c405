/*
 * Compares the text WriteGeneral makes for floats and doubles with an independent rounding by
 * std::to_chars. Both are read back as doubles, so the check is on the value and not on the
 * layout, which a few literal expectations at the end cover. The inputs are hand-picked edges plus
 * a repeatable pseudo-random sweep, each tried with both signs.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "json/NumberText.h"

using namespace xq::json;

namespace {

// The value that `precision` significant digits of v stand for, rounded by
// to_chars (ties to even), read back as a double. Where that rounds past the
// largest double, the writer keeps v itself (it uses 17 digits there).
template <class F>
double RoundedByToChars(F v, int precision) {
  char buf[64];
  // Scientific precision counts the digits after the point, hence the minus one: 7 significant
  // digits of 1234567.5 ask for 6 decimals and give 1.234568e+06, the tie going to the even 8.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
  double d = 0;
  if (std::from_chars(buf, r.ptr, d).ec == std::errc::result_out_of_range) return v;
  return d;
}

template <class F>
std::string General(F v) {
  char buf[jnum::kMaxNumberText];
  // The return value marks where the text ends in the buffer.
  return std::string(buf, jnum::WriteGeneral(buf, v));
}

template <class F>
void ExpectSameRounding(F v, int precision) {
  const std::string text = General(v);
  double back = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), back);
  // All of the text must be consumed, or a stray trailing character would go unnoticed.
  ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
  EXPECT_EQ(back, RoundedByToChars(v, precision)) << std::hexfloat << v << " written " << text;
}

// The fixed start value makes each run test the same numbers, so a failure can be repeated. The
// unsigned arithmetic wraps modulo 2^64 by definition.
struct Lcg {
  uint64_t s = 88172645463325252ull;
  uint64_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return s;
  }
};

}  // namespace

// Written floats keep 7 significant digits and doubles 15, rounded half to
// even from the exact binary value: decade edges, exact ties and a sweep of
// bit patterns across the whole range.
TEST(NumberText, GeneralFormatRoundsLikeToChars) {
  std::vector<float> floats = {1234567.5f,
                               1234568.5f,
                               9999999.5f,
                               0.5f,
                               2.5f,
                               1e-5f,
                               1e-6f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min()};
  std::vector<double> doubles = {123456789012345.5,
                                 123456789012346.5,
                                 999999999999999.5,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min()};
  for (int k = -40; k <= 40; ++k) {
    const double p = std::pow(10.0, k);
    // Each power of ten is tried with its direct neighbours below and above, where the digit count
    // or exponent may change.
    for (double d : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)}) doubles.push_back(d);
    const float f = static_cast<float>(p);
    for (float x : {f, std::nextafter(f, 0.0f), std::nextafter(f, 1e38f)}) floats.push_back(x);
  }
  Lcg r;
  for (int i = 0; i < 20000; ++i) {
    // The sum runs from 2^20 to just under 2^23: seven whole digits, with room in a float for an
    // exact half, so each one is a true tie at 7 digits.
    floats.push_back(static_cast<float>(1048576 + r.Next() % 7340032) + 0.5f);
    // The same for doubles: fifteen whole digits, far enough below 2^52 to hold the half exactly.
    doubles.push_back(static_cast<double>(100000000000000ull + r.Next() % 900000000000000ull) +
                      0.5);
    uint32_t fb = static_cast<uint32_t>(r.Next() >> 32);
    float f;
    std::memcpy(&f, &fb, sizeof f);
    // Random bit patterns include NaN and infinity, which have no digits to compare.
    if (std::isfinite(f)) floats.push_back(f);
    uint64_t db = r.Next();
    double d;
    std::memcpy(&d, &db, sizeof d);
    if (std::isfinite(d)) doubles.push_back(d);
    // Up to eight decimal digits here and sixteen in the next line, one more than the writer
    // keeps, so the last one has to be rounded away.
    floats.push_back(static_cast<float>(r.Next() % 100000000) / 100.0f);
    doubles.push_back(static_cast<double>(r.Next() % 10000000000000000ull) / 1000.0);
  }
  for (float f : floats) {
    ExpectSameRounding(f, 7);
    ExpectSameRounding(-f, 7);
  }
  for (double d : doubles) {
    ExpectSameRounding(d, 15);
    ExpectSameRounding(-d, 15);
  }
  // Above 2^23 floats are whole numbers, so this literal is already 10000000 before it is written.
  EXPECT_EQ(General(9999999.5f), "1E+07");
  EXPECT_EQ(General(-0.0f), "-0");
  EXPECT_EQ(General(0.0), "0");
  // Small values stay in plain notation at 1e-5 and have switched to an exponent by 1.5e-6.
  EXPECT_EQ(General(1e-5f), "0.00001");
  EXPECT_EQ(General(1.5e-6), "1.5E-06");
  EXPECT_EQ(General(0.00012345678), "0.00012345678");
}
