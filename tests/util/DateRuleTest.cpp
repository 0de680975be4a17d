/*
 * Tests ShiftDate, which moves a YYYYMMDD or YYYYMM text by a count of weeks or months and then
 * applies a mode: add Days, go to the first day, or go to the last day of the week or month. Weeks
 * run from Sunday to Saturday. A result outside years 1 to 9999, or a base that cannot be read,
 * raises EDateRuleError. ApplyDateRule adds the Follows flag and the identity rule on top of
 * ShiftDate, and DayOfWeek numbers days from 1 for Sunday to 7 for Saturday.
 */
#include "DateRule.h"

#include <gtest/gtest.h>

#include "DateTime.h"

namespace {

constexpr auto Week = TDateRuleUnit::Week;
constexpr auto Month = TDateRuleUnit::Month;
constexpr auto Plus = TDateRuleMode::PlusMinus;
constexpr auto First = TDateRuleMode::FirstDay;
constexpr auto Last = TDateRuleMode::LastDay;

TEST(DateRuleTest, ShiftDateTable) {
  struct Case {
    const char* Base;
    int Count;
    TDateRuleUnit Unit;
    int Days;
    TDateRuleMode Mode;
    const char* Expected;
  };
  // Worked examples: 20240115 moved one week is 20240122, and plus 2 days gives 20240124. Month
  // moves keep the day but clamp it to the new month's length, so 20240331 plus one month is
  // 20240430. Ninety-nine months back from January 2024 is October 2015, so First gives 20151001,
  // and 99 months on is April 2032, so Last gives 20320430. Days are added after the move, so
  // 20241231 plus 1 day is 20250101.
  const Case cases[] = {
      // 2024-01-15 is a Monday.
      {"20240115", -1, Month, 0, First, "20231201"},
      {"20240115", -1, Month, 0, Last, "20231231"},
      {"20240115", 0, Week, 0, First, "20240114"},
      {"20240115", 0, Week, 0, Last, "20240120"},
      {"20240115", 1, Week, 2, Plus, "20240124"},
      {"20240115", 0, Month, -1, Plus, "20240114"},
      {"20240115", 0, Week, 0, Plus, "20240115"},
      {"20240115", 0, Month, 0, Plus, "20240115"},
      {"20240331", 1, Month, 0, Plus, "20240430"},  // a day the month lacks becomes its last
      {"20240131", 1, Month, 0, Plus, "20240229"},  // leap February
      {"20230131", 1, Month, 0, Plus, "20230228"},
      {"21000131", 1, Month, 0, Plus, "21000228"},  // 2100 is no leap year
      {"20000131", 1, Month, 0, Plus, "20000229"},  // 2000 is
      {"20240110", 1, Month, 0, Last, "20240229"},
      {"20230301", -1, Month, 0, Last, "20230228"},
      {"20240301", 0, Month, -1, Plus, "20240229"},
      {"20241231", 0, Month, 1, Plus, "20250101"},
      {"20240120", 0, Week, 0, First, "20240114"},  // a Saturday's week
      {"20240114", 0, Week, 0, Last, "20240120"},   // a Sunday's week
      {"20240115", -99, Month, 0, First, "20151001"},
      {"20240115", 99, Month, 0, Last, "20320430"},
      {"20240115", -99, Week, 0, Plus, "20220221"},
      {"20240115", 99, Week, 999, Plus, "20280902"},
      {"20240115", 0, Week, -999, Plus, "20210421"},
      {"202401", -2, Week, 5, Last, "202311"},  // year-month: only the count matters
      {"202401", 99, Month, 0, Plus, "203204"},
      {"202412", 1, Month, 0, Plus, "202501"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftDate(c.Base, c.Count, c.Unit, c.Days, c.Mode), c.Expected)
        << c.Base << " " << c.Count << " " << static_cast<int>(c.Unit) << " " << c.Days << " " << static_cast<int>(c.Mode);
}

TEST(DateRuleTest, RefusesWhatGivesNoDate) {
  struct Case {
    const char* Base;
    int Count;
    TDateRuleUnit Unit;
    int Days;
    TDateRuleMode Mode;
  };
  // 00010101 is a Monday, so the Sunday that starts its week would fall in year 0. 99991231 is a
  // Friday, so the Saturday that ends its week would fall in year 10000.
  const Case cases[] = {
      {"", 0, Week, 0, Plus},           // the hourly style's empty run day
      {"2024011", 0, Week, 0, Plus},    // neither a date nor a year-month
      {"20240230", 0, Week, 0, Plus},
      {"2024ab15", 0, Month, 0, Plus},
      {"202413", 0, Month, 0, Plus},
      {"00010115", -1, Month, 0, First},  // before year 1
      {"00010101", 0, Week, 0, First},    // the Sunday before 1 January of year 1
      {"00010102", 0, Week, -2, Plus},
      {"99991215", 1, Month, 0, Last},    // after 9999
      {"99991231", 0, Week, 0, Last},
      {"99991231", 0, Month, 1, Plus},
      {"999912", 1, Month, 0, Plus},
      {"000101", -1, Month, 0, Plus},
  };
  for (const Case& c : cases)
    EXPECT_THROW(ShiftDate(c.Base, c.Count, c.Unit, c.Days, c.Mode), EDateRuleError) << c.Base << " " << c.Count;
  // Going back to Sunday stays in range at both ends; 00010107 is itself a Sunday and comes back
  // unchanged.
  EXPECT_EQ(ShiftDate("99991231", 0, Week, 0, First), "99991226");
  EXPECT_EQ(ShiftDate("00010107", 0, Week, 0, First), "00010107");
}

TEST(DateRuleTest, ApplyDateRule) {
  // When Follows is false the base is returned untouched, even an empty one. The identity rule, a
  // count of 0 with Plus and 0 days, also returns the base, but it still raises on an empty base.
  TDateRule rule{true, -1, Month, First, 0};
  EXPECT_EQ(ApplyDateRule(rule, "20240115"), "20231201");
  rule.Follows = false;
  EXPECT_EQ(ApplyDateRule(rule, "20240115"), "20240115");
  EXPECT_EQ(ApplyDateRule(rule, ""), "");
  // The identity gives the base itself, whatever the unit.
  EXPECT_EQ(ApplyDateRule(TDateRule{true, 0, Month, Plus, 0}, "20240115"), "20240115");
  EXPECT_THROW(ApplyDateRule(TDateRule{true, 0, Month, Plus, 0}, ""), EDateRuleError);
}

TEST(DateRuleTest, DayOfWeek) {
  // Day 0 is 30 December 1899, a Saturday (7). Dates before day 0, and fractions that carry a time
  // of day, still give the right weekday, and 1 January of year 1 is a Monday.
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // before day 0
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 15)), 2);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 15) + 0.75), 2);
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);
}

}  // namespace
