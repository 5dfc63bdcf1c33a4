// Number text written once for every toolchain must match the standard
// library's where it has one: the golden traces and saved files hold these
// texts byte for byte.
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tt {
namespace {

// Keeps the argument's own type, since the shortest text depends on it: 0.1f gives "0.1", but
// widened to double first it would need many more digits.
template <class F>
std::string ours(F v) {
  char text[64];
  const auto res = shortestChars(text, text + sizeof text, v);
  return std::string(text, res.ptr);
}

// Called without a format or precision, std::to_chars writes the shortest text that reads back to
// the same value, and takes fixed over scientific when both are equally long.
template <class F>
std::string standard(F v) {
  char text[64];
  const auto res = std::to_chars(text, text + sizeof text, v);
  return std::string(text, res.ptr);
}

// Fixed or scientific is decided by length: 0.001 and 1e-03 both take five characters, while
// 0.0001 takes six against five for 1e-04.
TEST(NumberText, ShortestFormsOfKnownValues) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {12300, "12300"},
      {1e15, "1e+15"},
      {1e-7, "1e-07"},
      {0.001, "0.001"},  // a tie goes to fixed
      {0.0001, "1e-04"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {7.120236347223045e-307, "7.120236347223045e-307"},  // just below a power of two
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ours(c.value), c.text) << c.text;
  EXPECT_EQ(ours(0.1f), "0.1");
  EXPECT_EQ(ours(16777216.0f), "16777216");
  EXPECT_EQ(ours(3.0e10f), "3e+10");
  EXPECT_EQ(ours(std::nan("")), "nan");
}

TEST(NumberText, MatchesTheStandardLibraryOverBitPatterns) {
  // The fixed seed repeats the same bit patterns on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(18);
  int mismatches = 0;
  const auto check = [&](auto v) {
    // Texts are compared, not values, so the sign of a zero counts and NaN needs no special case.
    // The first nine mismatches are printed; later ones only add to the total checked at the end.
    if (ours(v) != standard(v) && ++mismatches < 10)
      ADD_FAILURE() << "standard " << standard(v) << ", ours " << ours(v);
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double d;
    // Copying raw bits reaches subnormals, infinities and NaNs, which random arithmetic values
    // would hardly ever hit.
    std::memcpy(&d, &bits, sizeof d);
    check(d);
    const auto low = static_cast<uint32_t>(bits);
    float f;
    std::memcpy(&f, &low, sizeof f);
    check(f);
    // Whole numbers past the exact digits, and short decimals.
    check(static_cast<double>(bits >> (bits % 64)));
    // The remainder keeps the shift between 0 and 63, below the width of the type, and spreads the
    // whole numbers over many magnitudes.
    check(static_cast<float>(bits >> (bits % 64)));
    check(static_cast<double>(bits % 100000) / 1000.0);
  }
  // Doubles lie closer together below a power of two than above it, so the range that rounds back
  // to the value is lopsided there. The exponents run from the smallest subnormal to the largest
  // finite power.
  for (int k = -1074; k < 1024; ++k) {
    check(std::ldexp(1.0, k));
    check(std::nextafter(std::ldexp(1.0, k), 0.0));
  }
  for (int k = -149; k < 128; ++k) check(std::ldexp(1.0f, k));
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, TooSmallABufferIsRefused) {
  char text[4];
  // "0.125" needs five characters and the buffer has four; "0.25" fills it exactly, as no
  // terminator is written.
  EXPECT_EQ(shortestChars(text, text + sizeof text, 0.125).ec, std::errc::value_too_large);
  EXPECT_EQ(shortestChars(text, text + sizeof text, 0.25).ec, std::errc());
}

TEST(NumberText, ReadsWhatTheStandardLibraryReads) {
  const char* cases[] = {"",
                         "-",
                         ".",
                         "-.",
                         ".5",
                         "5.",
                         "1e",
                         "1e+",
                         "1e-",
                         "1e5",
                         "1E-5x",
                         "+1",
                         " 1",
                         "0x10",
                         "inf",
                         "-Infinity",
                         "infin",
                         "nan",
                         "nan(abc_1)",
                         "nan(",
                         "nan(x",
                         "NaN()",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "1e-310",
                         "0e999",
                         "00012.5000e2",
                         "1.2.3",
                         "--1",
                         "e5",
                         "12abc",
                         "123456789012345678901234567890",
                         "0.30000000000000004",
                         "-0"};
  for (const std::string text : cases) {
    // Both start from the same value, so input that leaves its output untouched, such as "", still
    // compares equal.
    double expected = 7;
    double got = 7;
    const char* end = text.data() + text.size();
    const auto want = std::from_chars(text.data(), end, expected);
    const auto res = readNumber(text.data(), end, got);
    // Where reading stopped matters too: "1e+" is read as 1 and leaves "e+" behind.
    EXPECT_EQ(res.ptr - text.data(), want.ptr - text.data()) << text;
    EXPECT_EQ(res.ec, want.ec) << text;
    // NaN is checked by kind, not by its bits. Everything else is compared bytewise, because ==
    // would not tell -0 from 0.
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << text;
    else
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

}  // namespace
}  // namespace tt
