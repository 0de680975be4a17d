#include <gtest/gtest.h>

#include "Format.h"

TEST(Format, Directives) {
  struct Case {
    const char* format;
    std::vector<Variant> args;
    const char* expected;
  } cases[] = {
      {"%s-%s", {"a", "b"}, "a-b"},
      {"%.4d%s%.2d%s%.2d", {2005, "/", 1, "/", 9}, "2005/01/09"},
      {"%.3d", {94}, "094"},
      {"%.2d", {100}, "100"},
      {"%d", {-5}, "-5"},
      {"%.3d", {-5}, "-005"},
      {"%x", {255}, "FF"},
      {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
      {"%.2s", {"组合单"}, "组合"},
      {"100%%", {}, "100%"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%*d", {4, 7}, "   7"},
      {"%.2f", {3.14159}, "3.14"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%s", {"extra args are ignored"}, "extra args are ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Format(c.format, std::span<const Variant>(c.args)), c.expected);
  }
}

TEST(Format, ArgumentsThatDoNotFitRaise) {
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s", {5}), EConvertError);
  EXPECT_THROW(Format("%f", {5}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"only one"}), EConvertError);
  EXPECT_THROW(Format("%", {}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
}
