/*
 * Checks the text corrections of the period fields (count, day of month and time), the SpinValue
 * clamp, the keys and value of an hourly interval, and CheckEndDate's end-before-start rule.
 */
#include "PeriodFieldCheck.h"

#include <gtest/gtest.h>

#include "EDateRuleError.h"

namespace {

TEST(PeriodFieldCheckTest, CorrectedTexts) {
  struct Case {
    const char* Text;
    const char* Count;
    const char* MonthDay;
    const char* Time;
  };
  // Zero, "00", blanks, letters and "1.5" correct to "1", or to "0" for a time. Other texts stay
  // as they are, "-3" included, except that a day of month above 31 becomes "31", as "45" does.
  const Case cases[] = {
      {"", "1", "1", "0"},       {"0", "1", "1", "0"},     {"abc", "1", "1", "0"}, {"  ", "1", "1", "0"},
      {"1.5", "1", "1", "0"},    {"7", "7", "7", "7"},     {"31", "31", "31", "31"}, {"32", "32", "31", "32"},
      {"45", "45", "31", "45"},  {"-3", "-3", "-3", "-3"}, {"00", "1", "1", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectCountText(c.Text), c.Count) << c.Text;
    EXPECT_EQ(CorrectMonthDayText(c.Text), c.MonthDay) << c.Text;
    EXPECT_EQ(CorrectTimeText(c.Text), c.Time) << c.Text;
  }
  // SpinValue trims spaces and clamps to the range. It gives the minimum when the text is not a
  // number and the maximum for a number too large.
  EXPECT_EQ(SpinValue("45", 1, 31), 31);
  EXPECT_EQ(SpinValue("-3", 1, 31), 1);
  EXPECT_EQ(SpinValue("abc", 1, 999), 1);
  EXPECT_EQ(SpinValue(" 12 ", 1, 999), 12);
  EXPECT_EQ(SpinValue("99999999999999", 0, 23), 23);
}

TEST(PeriodFieldCheckTest, HourlyInterval) {
  // Digits, one point after a digit and backspace are accepted; a second point, "e" and "-" are
  // refused.
  EXPECT_FALSE(AcceptHourIntervalKey("", '.'));
  EXPECT_TRUE(AcceptHourIntervalKey("1", '.'));
  EXPECT_FALSE(AcceptHourIntervalKey("1.", '.'));
  EXPECT_TRUE(AcceptHourIntervalKey("1.", '5'));
  EXPECT_TRUE(AcceptHourIntervalKey("1.5", '\b'));
  EXPECT_FALSE(AcceptHourIntervalKey("1", 'e'));
  EXPECT_FALSE(AcceptHourIntervalKey("1", '-'));

  struct Case {
    const char* Text;
    const char* Corrected;
    double Hours;  // 0: refused
  };
  // Plain decimals above 0 and below 1000000 stay as typed, spaces included, while "1e3" is
  // refused though it means 1000. Every other text becomes "1", and a Hours value of 0 here means
  // HourIntervalFromText must throw.
  const Case cases[] = {
      {"0", "1", 0},       {"", "1", 0},          {"1.2.3", "1", 0},       {"0.0", "1", 0},   {".", "1", 0},
      {"abc", "1", 0},     {"1e3", "1", 0},       {"-1", "1", 0},          {"1.5", "1.5", 1.5}, {"1.", "1.", 1},
      {".5", ".5", 0.5},   {"999999", "999999", 999999}, {"1000000", "1000000", 0}, {" 2 ", " 2 ", 2},
      {"0.0001", "0.0001", 0.0001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectHourIntervalText(c.Text), c.Corrected) << c.Text;
    if (c.Hours == 0)
      EXPECT_THROW(HourIntervalFromText(c.Text), EDateRuleError) << c.Text;
    else
      EXPECT_DOUBLE_EQ(HourIntervalFromText(c.Text), c.Hours) << c.Text;
  }
}

TEST(PeriodFieldCheckTest, EndDate) {
  // An end before the start gives the error text only when the first flag is on. Equal dates and
  // an empty end pass.
  EXPECT_EQ(CheckEndDate(true, "20240110", "20240109", "退出日期", "结束"), "E;100082;退出日期;结束");
  EXPECT_EQ(CheckEndDate(true, "20240110", "20240110", "退出日期", "结束"), "");
  EXPECT_EQ(CheckEndDate(false, "20240110", "20240109", "退出日期", "结束"), "");
  // Dates, not display texts: 01/09/2025 is after 12/10/2024 though it sorts before it.
  EXPECT_EQ(CheckEndDate(true, "20241210", "20250109", "a", "b"), "");
  EXPECT_EQ(CheckEndDate(true, "20240110", "", "a", "b"), "");
}

}  // namespace
