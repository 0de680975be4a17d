/*
 * Checks Format against a table of format strings, Variant arguments and expected text, then
 * checks that malformed directives or ill-fitting arguments raise EConvertError instead of
 * producing text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Format.h"

// Some directives read more than one argument: "%*d" of {4, 7} takes the width 4 from the first
// argument and gives "   7". An index like "%1:s" moves the argument position, so in "%1:s%s%0:s"
// the plain %s takes the argument after index 1, giving "bca".
TEST(Format, Directives) {
  struct Case {
    const char* format;
    // The Variant kind of each argument matters: %x writes an int16_t or int32_t -1 as eight hex
    // digits and an int64_t -1 as sixteen.
    std::vector<Variant> args;
    // Widths and precisions on strings count characters, not bytes: "%.2s" keeps two Chinese
    // characters, and "%-4s" pads two of them with two spaces.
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
      // Negative Smallint and Integer values are 32-bit in hexadecimal and unsigned form.
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {int16_t(-2)}, "FFFFFFFE"},
      {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
      {"%u", {-1}, "4294967295"},
      {"%.4x", {26}, "001A"},
      // Values exactly halfway round away from zero; others round to the nearest.
      {"%.0f", {2.5}, "3"},
      {"%.0f", {-2.5}, "-3"},
      {"%.2f", {0.125}, "0.13"},
      {"%.1f", {-2.25}, "-2.3"},
      {"%.2f", {1.005}, "1.00"},  // stored just below 1.005
      {"%.2f", {0.005}, "0.01"},
      {"%.0n", {1234.5}, "1,235"},
      // Halves of large numbers round on their exact decimal digits.
      {"%n", {-625332226913145.4}, "-625,332,226,913,145.38"},  // exactly ...145.375
      {"%.12f", {655877491588.9276}, "655877491588.927612304688"},  // exactly ...9276123046875
      {"%.2f", {1e22}, "10000000000000000000000.00"},
      {"%.1f", {-0.04}, "-0.0"},
      {"%.0f", {0.5}, "1"},
      {"%.2f", {9.995}, "9.99"},  // stored just below 9.995
      {"%.2e", {99.5}, "1.0E+002"},
      {"%e", {5e-324}, "4.94065645841247E-324"},
      {"%.3e", {1.125}, "1.13E+000"},
      {"%e", {-12345.678}, "-1.23456780000000E+004"},
      // The general format writes the shortest exponent.
      {"%g", {1e20}, "1E20"},
      {"%g", {1.5e-7}, "1.5E-7"},
      {"%g", {0.0001}, "0.0001"},
      {"%.3g", {2.5e10}, "2.5E10"},
      {"%g", {123.25}, "123.25"},
      {"%.2g", {0.125}, "0.13"},
      {"%.3g", {99950.0}, "1E5"},
      {"%g", {-0.0}, "-0"},
      {"%f", {std::nan("")}, "NAN"},
      {"%n", {-HUGE_VAL}, "-INF"},
      {"%.*f|%-*d|", {1, 2.25, 3, 7}, "2.3|7  |"},
      {"%1:s%s%0:s", {"a", "b", "c"}, "bca"},
      {"%-4s|%4s", {"组合", "单"}, "组合  |   单"},
  };
  for (const auto& c : cases) {
    // All cases share one loop, so the trace names the format string of any failing case.
    SCOPED_TRACE(c.format);
    // The span covers the case's vector; an empty vector, as for "100%%", gives Format no
    // arguments.
    EXPECT_EQ(Format(c.format, std::span<const Variant>(c.args)), c.expected);
  }
}

// Each call breaks one rule: an argument of the wrong kind for its letter, too few arguments
// (extras are accepted), a directive cut short or unknown, a star width that is text, Null, or a
// width too large.
TEST(Format, ArgumentsThatDoNotFitRaise) {
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s", {5}), EConvertError);
  EXPECT_THROW(Format("%f", {5}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"only one"}), EConvertError);
  EXPECT_THROW(Format("%", {}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  // The star width must be an integer Variant; the text "4" raises even though it reads as a
  // number.
  EXPECT_THROW(Format("%*d", {"4", 7}), EConvertError);
  EXPECT_THROW(Format("%.5", {1}), EConvertError);
  EXPECT_THROW(Format("%d", {Variant::Null()}), EConvertError);
  EXPECT_THROW(Format("%999999d", {1}), EConvertError);
}
