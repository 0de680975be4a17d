/*
 * Tests display date texts and YMD texts. Display types 1 to 5 choose the field order and the form
 * of the year: 1 is year/month/day, 2 is month/day/year, 3 is day/month/year, and 4 and 5 use the
 * year minus 1911 with at least 2 or 3 digits. Other types give an empty text or day 0. Writing
 * uses only the first character of the separator, while reading matches the whole separator. Day 0
 * stands for no date: writing it gives an empty text, and a failed read returns 0.
 */
#include "DateText.h"

#include <gtest/gtest.h>

#include "DateTime.h"

namespace {

TEST(DateTextTest, DisplayLayouts) {
  const double day = EncodeDate(2005, 12, 31);
  struct Case {
    int Type;
    const char* Separator;
    const char* Full;
    const char* YearMonth;
  };
  const Case cases[] = {
      {1, "/", "2005/12/31", "2005/12"}, {2, "/", "12/31/2005", "12/2005"}, {3, "-", "31-12-2005", "12-2005"},
      {4, "/", "94/12/31", "94/12"},     {5, "/", "094/12/31", "094/12"},   {1, "", "20051231", "200512"},
      {1, "-/", "2005-12-31", "2005-12"}, {1, "年", "2005年12年31", "2005年12"}, {0, "/", "", ""},
      {6, "/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateToDisplayStr(c.Type, c.Separator, day), c.Full) << c.Type << c.Separator;
    EXPECT_EQ(YearMonthToDisplayStr(c.Type, c.Separator, day), c.YearMonth) << c.Type << c.Separator;
  }
  // Day 0 is shown as an empty text in both layouts.
  EXPECT_EQ(DateToDisplayStr(1, "/", 0), "");
  EXPECT_EQ(YearMonthToDisplayStr(1, "/", 0), "");
  // Type 4 pads the year to 2 digits but does not cut it, so 2015 minus 1911 gives 104.
  EXPECT_EQ(DateToDisplayStr(4, "/", EncodeDate(2015, 3, 4)), "104/03/04");  // a minimum width
}

TEST(DateTextTest, DisplayStrToDate) {
  struct Case {
    const char* Text;
    int Type;
    const char* Separator;
    double Expected;
  };
  // Spaces around the fields are ignored. The day is added as a count from the month's start, so
  // day 30 of February 2005 runs on to 2 March; the month must be 1..12, and every field must be
  // digits. Day 3652059 of January in year 1 is 9999-12-31, the last date, and one more gives 0.
  // Numbers too large for 64 bits also give 0.
  const Case cases[] = {
      {"2005/12/31", 1, "/", EncodeDate(2005, 12, 31)},
      {" 12 / 31 / 2005 ", 2, "/", EncodeDate(2005, 12, 31)},
      {"31-12-2005", 3, "-", EncodeDate(2005, 12, 31)},
      {"94/12/31", 4, "/", EncodeDate(2005, 12, 31)},
      {"094/01/15", 5, "/", EncodeDate(2005, 1, 15)},
      {"2005<>01<>15", 1, "<>", EncodeDate(2005, 1, 15)},
      {"2005/02/30", 1, "/", EncodeDate(2005, 3, 2)},  // runs on into March
      {"2005/13/01", 1, "/", 0},
      {"2005/00/01", 1, "/", 0},
      {"2005/1x/01", 1, "/", 0},
      {"2005/12", 1, "/", 0},
      {"2005/12/31", 0, "/", 0},
      {"2005/12/31", 6, "/", 0},
      {"20051231", 1, "", 0},
      {"   ", 1, "/", 0},
      {"", 1, "/", 0},
      {"99999/12/31", 1, "/", 0},
      {"9999/12/31", 1, "/", EncodeDate(9999, 12, 31)},
      {"9999/12/32", 1, "/", 0},  // would run on past the last date
      {"9999/12/999999", 1, "/", 0},
      // A day count of any size runs on, as far as the last date.
      {"2005/1/1000001", 1, "/", EncodeDate(2005, 1, 1) + 1000000},
      {"1/1/3652059", 1, "/", EncodeDate(9999, 12, 31)},
      {"1/1/3652060", 1, "/", 0},
      {"2005/1/9223372036854775807", 1, "/", 0},
      {"9223372036854775807/1/1", 4, "/", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayStrToDate(c.Text, c.Type, c.Separator), c.Expected) << c.Text;
}

TEST(DateTextTest, YMDTexts) {
  // The text must be exactly eight digits that form a real date; anything else gives 0.
  EXPECT_EQ(YMDStrToDate("20050101"), EncodeDate(2005, 1, 1));
  for (const char* bad : {"2005011", "200501011", "20050230", "00000101", "2005ab01", "", "20051300"})
    EXPECT_EQ(YMDStrToDate(bad), 0) << bad;

  // Valid texts are the empty text and real dates from 17530101 to 99991231. 18991230 is accepted
  // even though its day number is 0.
  const std::pair<const char*, bool> validity[] = {
      {"", true},          {"17530101", true},  {"99991231", true},  {"20040229", true},
      {"17521231", false}, {"20050230", false}, {"20050229", false}, {"2005123", false},
      {"200512311", false}, {"abcdefgh", false},
      {"18991230", true},  // day number 0 is an existing date
  };
  for (const auto& [text, valid] : validity) EXPECT_EQ(IsValidYMDStr(text), valid) << text;
}

TEST(DateTextTest, IncYMDStr) {
  struct Case {
    Variant Date;
    const char* Unit;
    int N;
    const char* Result;
  };
  // M and m both mean months, d and D mean days, and Y means years. Month moves clamp the day to
  // the new month's length. A year move that lands on a missing 29 February returns the date
  // unchanged, as 20040229 plus one year shows. A time of day in a Date Variant is dropped.
  // Unknown units such as W, numeric Variants, day 0, and results outside years 1..9999 give an
  // empty text.
  const Case cases[] = {
      {"20050131", "M", 1, "20050228"},
      {"20041231", "m", 2, "20050228"},
      {"20040131", "M", 1, "20040229"},
      {"20050101", "M", -1, "20041201"},
      {"20051215", "M", 12, "20061215"},
      {"20051215", "M", -24, "20031215"},
      {"20040229", "Y", 1, "20040229"},  // 29 February missing: unchanged
      {"20040229", "Y", 4, "20080229"},
      {"20050101", "d", -1, "20041231"},
      {"20050228", "D", 1, "20050301"},
      {Variant::Date(EncodeDate(2005, 1, 31) + 0.75), "M", 1, "20050228"},
      {"20050131", "W", 1, ""},
      {"2005013", "D", 1, ""},
      {Variant::Date(0), "D", 1, ""},
      {Variant(20050131), "D", 1, ""},  // a number is no date
      {"99991231", "D", 1, ""},
      {"99991201", "M", 1, ""},
      {"00010101", "M", -1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IncYMDStr(c.Date, c.Unit, c.N), c.Result) << VarToStr(c.Date) << " " << c.Unit << c.N;
}

TEST(DateTextTest, DaysOfMonth) {
  // A month outside 1..12 gives 0. February follows the Gregorian leap rule, so 1900 has 28 days
  // and 2000 has 29.
  const std::tuple<int, int, int> cases[] = {{2005, 1, 31}, {2005, 2, 28}, {2004, 2, 29}, {1900, 2, 28},
                                             {2000, 2, 29}, {2005, 4, 30}, {2005, 12, 31}, {2005, 13, 0},
                                             {2005, 0, 0}};
  for (const auto& [year, month, days] : cases) EXPECT_EQ(DaysOfMonth(year, month), days) << year << "-" << month;
}

}  // namespace
