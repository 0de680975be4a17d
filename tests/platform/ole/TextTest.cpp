/*
 * Checks strict number parsing and case-insensitive comparison. TryStrToFloat accepts surrounding
 * spaces, a single sign and an exponent, and rejects everything else. The integer readers reject
 * out-of-range values. AnsiSameText folds case in every script for UTF-8 text, but only ASCII
 * letters otherwise.
 */
#include <gtest/gtest.h>

#include "Text.h"

TEST(Text, NumbersAreReadStrictly) {
  struct Case {
    const char* text;
    bool isFloat;
    double value;
  } cases[] = {
      {" 12.5 ", true, 12.5}, {"+3", true, 3},    {"-3", true, -3},      {"1e3", true, 1000},
      {"+-3", false, 0},      {"--3", false, 0},  {"", false, 0},        {"1,5", false, 0},
      {"inf", false, 0},      {"nan", false, 0},  {"12abc", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.isFloat);
    if (c.isFloat) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
  int64_t integer = 0;
  // The most negative int64 parses, but its magnitude without the sign, one above INT64_MAX,
  // fails.
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", integer));
  EXPECT_EQ(integer, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", integer));
  EXPECT_FALSE(TryStrToInt64("+-1", integer));
  // 4294967296 is 2^32, outside the 32-bit result, so the default -1 comes back.
  EXPECT_EQ(StrToIntDef("4294967296", -1), -1);
}

TEST(Text, AnsiSameTextFoldsTheCaseOfEveryScript) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Éé", "éÉ", true}, {"ΣΑ", "σα", true},  {"组合", "组合", true}, {"é", "e", false},
      {"a\xff", "A\xff", true},  // not UTF-8: ASCII letters only
      {"\xc9", "\xe9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiSameText(c.a, c.b), c.same) << c.a << " " << c.b;
}
