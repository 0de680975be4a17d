/*
 * Checks the period schedule rules. FirstRunDate places the first run of a days, weeks, months or
 * hours spec on or after a start date, and FirstRunMoment adds the time of day. RunMoments and
 * NextRunMoments list runs up to a count and an end. EncodeSchedule and DecodeSchedule turn a
 * schedule into a Variant array and back, raising EDateRuleError for anything unreadable. Helpers
 * build specs from positional fields, and Show prints moments as "YYYYMMDD HH:MM" so whole series
 * compare as texts.
 */
#include "PeriodSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DateTime.h"
#include "Format.h"

namespace {

TPeriodSpec EveryDays(int n) { return TPeriodSpec{TCycleStyle::Days, n}; }
TPeriodSpec EveryWeeks(int n, int weekday) { return TPeriodSpec{TCycleStyle::Weeks, n, weekday}; }
TPeriodSpec MonthlyOnDay(int m, int day) {
  TPeriodSpec spec{TCycleStyle::Months, m};
  spec.MonthDay = day;
  return spec;
}
TPeriodSpec MonthlyOnWeekday(int m, int ordinal, int weekday) {
  // Setting the fourth field to true picks the weekday form of the monthly style; that form is
  // encoded as 1, against 0 for a day of the month.
  TPeriodSpec spec{TCycleStyle::Months, m, weekday, true};
  spec.Ordinal = ordinal;
  return spec;
}
TPeriodSpec EveryHours(double hours) {
  TPeriodSpec spec{TCycleStyle::Hours};
  spec.Hours = hours;
  return spec;
}

// The range end stays as constructed, which encodes as kind 0 with no end value.
TPeriodSchedule Schedule(TPeriodSpec spec, const char* start, int hour = 0, int minute = 0) {
  TPeriodSchedule schedule;
  schedule.Hour = hour;
  schedule.Minute = minute;
  schedule.Spec = spec;
  schedule.Range.Start = start;
  return schedule;
}

TPeriodSchedule EndingAfter(TPeriodSchedule schedule, int count) {
  schedule.Range.End = TCycleEnd::AfterCount;
  schedule.Range.Count = count;
  return schedule;
}

TPeriodSchedule EndingOn(TPeriodSchedule schedule, const char* end) {
  schedule.Range.End = TCycleEnd::OnDate;
  schedule.Range.EndDate = end;
  return schedule;
}

std::string Show(double moment) {
  DateTimeParts p = DecodeDateTime(moment);
  // %.4d and %.2d pad with zeros, so year 2024, month 1, day 5 at 7:05 prints as "20240105 07:05".
  return Format("%.4d%.2d%.2d %.2d:%.2d", {p.Year, p.Month, p.Day, p.Hour, p.Minute});
}

std::vector<std::string> Show(const std::vector<double>& moments) {
  std::vector<std::string> texts;
  for (double moment : moments) texts.push_back(Show(moment));
  return texts;
}

double At(int year, int month, int day, int hour = 0, int minute = 0) {
  return EncodeDateTime(DateTimeParts{year, month, day, hour, minute});
}

// Both enums are numbered from 0, so Fri is 5, Sat 6 and LastOne 4, the numbers that the encoded
// specs carry.
enum Weekday { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
enum Ordinal { FirstOne, Second, Third, Fourth, LastOne };

TEST(PeriodScheduleTest, FirstRunDates) {
  struct Case {
    const char* Start;
    TPeriodSpec Spec;
    const char* Expected;
  };
  // 2024-01-10 is a Wednesday, 2024-02-01 a Thursday.
  const Case cases[] = {
      {"20240110", EveryDays(1), "20240110"},
      {"20240110", EveryDays(999), "20240110"},
      {"20240110", EveryWeeks(1, Fri), "20240112"},
      {"20240110", EveryWeeks(1, Mon), "20240115"},
      {"20240110", EveryWeeks(2, Fri), "20240119"},
      {"20240110", EveryWeeks(1, Wed), "20240110"},
      {"20240110", EveryWeeks(1, Sun), "20240114"},
      {"20240110", EveryWeeks(1, Sat), "20240113"},
      {"20241231", EveryWeeks(1, Mon), "20250106"},
      {"20240226", EveryWeeks(1, Thu), "20240229"},
      {"20240110", MonthlyOnDay(1, 15), "20240115"},
      {"20240110", MonthlyOnDay(1, 5), "20240205"},
      {"20240110", MonthlyOnDay(3, 15), "20240315"},
      {"20240131", MonthlyOnDay(1, 31), "20240131"},
      {"20240210", MonthlyOnDay(1, 31), "20240229"},
      {"20230210", MonthlyOnDay(1, 31), "20230228"},
      {"21000210", MonthlyOnDay(1, 29), "21000228"},
      {"20240410", MonthlyOnDay(1, 31), "20240430"},
      {"20240131", MonthlyOnDay(1, 30), "20240229"},
      {"20241215", MonthlyOnDay(1, 10), "20250110"},
      {"20240110", MonthlyOnWeekday(1, FirstOne, Mon), "20240205"},
      {"20240110", MonthlyOnWeekday(1, LastOne, Fri), "20240126"},
      {"20240331", MonthlyOnWeekday(1, Second, Sun), "20240414"},
      {"20240201", MonthlyOnWeekday(1, FirstOne, Thu), "20240201"},
      {"20240201", MonthlyOnWeekday(1, Second, Thu), "20240208"},
      {"20240201", MonthlyOnWeekday(1, Third, Sat), "20240217"},
      {"20240201", MonthlyOnWeekday(1, Fourth, Thu), "20240222"},
      {"20240201", MonthlyOnWeekday(1, LastOne, Thu), "20240229"},
      {"20240301", MonthlyOnWeekday(1, LastOne, Sun), "20240331"},
      {"20240110", MonthlyOnWeekday(2, Third, Fri), "20240216"},
      {"20241215", MonthlyOnWeekday(1, FirstOne, Mon), "20250106"},
      {"20240110", EveryHours(2), ""},
  };
  // For an interval above one, the first match moves on by the extra periods. Every two weeks on
  // Friday gives 20240119, a week after the 20240112 of every week, and every three months on the
  // 15th gives 20240315. A day past a month's end falls on its last day: the 31st from 20240210 is
  // 20240229, the 30th from 20240131 is 20240229 too, and the 29th in 2100 is the 28th. The hourly
  // style gives no date.
  for (const Case& c : cases)
    EXPECT_EQ(FirstRunDate(c.Start, c.Spec), c.Expected)
        << c.Start << " style " << static_cast<int>(c.Spec.Style) << " every " << c.Spec.Every;
}

TEST(PeriodScheduleTest, FirstRunRefusesWhatGivesNoDate) {
  // The start texts refused are empty, a day February lacks, 17521231 (while 17530101 round-trips
  // below), one with dashes, and one with seven digits.
  for (const char* start : {"", "20240230", "17521231", "2024-01-10", "2024011"})
    EXPECT_THROW(FirstRunDate(start, EveryDays(1)), EDateRuleError) << start;
  // Each spec steps one past its range: days 1..999, weeks 1..99, weekday 0..6, month day 1..31,
  // months 1..99, ordinal 0..4, and hours above 0 and below 1000000, with NaN refused as well.
  const TPeriodSpec bad[] = {EveryDays(0),         EveryDays(1000),         EveryWeeks(100, Mon),
                             EveryWeeks(1, 7),     MonthlyOnDay(1, 0),      MonthlyOnDay(1, 32),
                             MonthlyOnDay(100, 1), MonthlyOnWeekday(1, 5, Mon), MonthlyOnWeekday(1, 0, -1),
                             EveryHours(0),        EveryHours(-1),          EveryHours(1000000),
                             EveryHours(NAN)};
  for (const TPeriodSpec& spec : bad) EXPECT_THROW(FirstRunDate("20240110", spec), EDateRuleError);
  // A first run that would fall after 99991231 is refused. That day is itself a Friday, so the
  // weekly Friday spec still gets it.
  EXPECT_THROW(FirstRunDate("99991220", MonthlyOnDay(1, 5)), EDateRuleError);   // in year 10000
  EXPECT_THROW(FirstRunDate("99991231", EveryWeeks(1, Sat)), EDateRuleError);
  EXPECT_THROW(FirstRunDate("99991215", MonthlyOnWeekday(1, FirstOne, Mon)), EDateRuleError);
  EXPECT_EQ(FirstRunDate("99991231", EveryWeeks(1, Fri)), "99991231");
}

TEST(PeriodScheduleTest, FirstRunMoment) {
  // The second argument is the submit moment; a dated style ignores the 0 passed here and takes
  // the schedule's hour and minute.
  EXPECT_EQ(Show(FirstRunMoment(Schedule(EveryWeeks(1, Fri), "20240110", 7, 5), 0)), "20240112 07:05");
  // The hourly style starts when the job is submitted.
  const double submitted = At(2024, 1, 15, 21, 47);
  // The hourly moment is the submit moment itself, regardless of the start date and time of day.
  EXPECT_EQ(FirstRunMoment(Schedule(EveryHours(2), "20240110", 7, 5), submitted), submitted);
  EXPECT_THROW(FirstRunMoment(Schedule(EveryHours(2), "20240110"), NAN), EDateRuleError);
}

TEST(PeriodScheduleTest, RunMoments) {
  struct Case {
    TPeriodSchedule Schedule;
    std::vector<std::string> Expected;
  };
  const double submitted = At(2024, 1, 15, 22, 0);
  // Up to 5 moments are listed, with submitted as the hourly start. Every two months on the 29th
  // from 20231210 first matches 20231229, so the series begins a month later at 20240129. Every 12
  // months on the 30th from 20230305 matches 20230330, then moves eleven months to February,
  // clamped to 20240229. Every 10 days from 20240225 reaches 20240306 because February 2024 has 29
  // days. Ending on the submit day leaves the hourly style only 22:00 and 23:30.
  const Case cases[] = {
      // The day of the month is kept: a short month does not pull the later runs back.
      {Schedule(MonthlyOnDay(1, 31), "20240131", 7, 5),
       {"20240131 07:05", "20240229 07:05", "20240331 07:05", "20240430 07:05", "20240531 07:05"}},
      {Schedule(MonthlyOnDay(2, 29), "20231210", 23, 59),
       {"20240129 23:59", "20240329 23:59", "20240529 23:59", "20240729 23:59", "20240929 23:59"}},
      {Schedule(MonthlyOnDay(12, 30), "20230305"),
       {"20240229 00:00", "20250228 00:00", "20260228 00:00", "20270228 00:00", "20280229 00:00"}},
      {Schedule(MonthlyOnWeekday(1, LastOne, Fri), "20240110", 8, 0),
       {"20240126 08:00", "20240223 08:00", "20240329 08:00", "20240426 08:00", "20240531 08:00"}},
      {Schedule(MonthlyOnWeekday(3, Fourth, Sun), "20240101"),
       {"20240324 00:00", "20240623 00:00", "20240922 00:00", "20241222 00:00", "20250323 00:00"}},
      {Schedule(EveryDays(10), "20240225", 6, 30),
       {"20240225 06:30", "20240306 06:30", "20240316 06:30", "20240326 06:30", "20240405 06:30"}},
      {Schedule(EveryWeeks(2, Fri), "20240110"),
       {"20240119 00:00", "20240202 00:00", "20240216 00:00", "20240301 00:00", "20240315 00:00"}},
      {Schedule(EveryHours(1.5), "20240101", 7, 5),
       {"20240115 22:00", "20240115 23:30", "20240116 01:00", "20240116 02:30", "20240116 04:00"}},
      // Ends: by count from the first run, by date with the end date included, at 9999-12-31.
      {EndingAfter(Schedule(MonthlyOnDay(1, 31), "20240131", 7, 5), 3),
       {"20240131 07:05", "20240229 07:05", "20240331 07:05"}},
      {EndingOn(Schedule(EveryWeeks(2, Fri), "20240110"), "20240216"),
       {"20240119 00:00", "20240202 00:00", "20240216 00:00"}},
      {EndingOn(Schedule(EveryHours(1.5), "20240101"), "20240115"), {"20240115 22:00", "20240115 23:30"}},
      {EndingAfter(Schedule(EveryHours(999999), "20240101"), 2), {"20240115 22:00", "21380213 13:00"}},
      {Schedule(EveryDays(999), "99990101"), {"99990101 00:00"}},
      {Schedule(MonthlyOnDay(1, 31), "99991201", 23, 59), {"99991231 23:59"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(RunMoments(c.Schedule, submitted, 5)), c.Expected)
        << "style " << static_cast<int>(c.Schedule.Spec.Style) << " from " << c.Schedule.Range.Start;
    // The runs after any of them are the rest of the same series.
    std::vector<double> all = RunMoments(c.Schedule, submitted, 5);
    for (size_t i = 0; i < all.size(); ++i) {
      std::vector<std::string> rest(c.Expected.begin() + static_cast<long>(i) + 1, c.Expected.end());
      EXPECT_EQ(Show(NextRunMoments(c.Schedule, submitted, all[i], 5 - static_cast<int>(i) - 1)), rest);
    }
  }
}

TEST(PeriodScheduleTest, NextRunMomentsFromAnyMoment) {
  const TPeriodSchedule monthly = Schedule(MonthlyOnDay(1, 31), "20240131", 7, 5);
  // From 07:04 the 07:05 run on 20240430 still counts; from exactly 07:05 it does not, so the next
  // run is 20240531.
  EXPECT_EQ(Show(NextRunMoments(monthly, 0, At(2024, 4, 30, 7, 4), 2)),
            (std::vector<std::string>{"20240430 07:05", "20240531 07:05"}));
  EXPECT_EQ(Show(NextRunMoments(monthly, 0, At(2024, 4, 30, 7, 5), 1)), std::vector<std::string>{"20240531 07:05"});
  // A moment before the start gives the first run, and a moment late in 2999 still finds a 31st,
  // 30000131.
  EXPECT_EQ(Show(NextRunMoments(monthly, 0, At(1900, 1, 1), 1)), std::vector<std::string>{"20240131 07:05"});
  EXPECT_EQ(Show(NextRunMoments(monthly, 0, At(2999, 12, 31, 23, 0), 1)), std::vector<std::string>{"30000131 07:05"});
  // The list is empty once the count of 3 is used up, past the end date, or past the last possible
  // day.
  EXPECT_TRUE(NextRunMoments(EndingAfter(monthly, 3), 0, At(2024, 3, 31, 8, 0), 5).empty());
  EXPECT_TRUE(NextRunMoments(EndingOn(monthly, "20240430"), 0, At(2024, 4, 30, 7, 5), 5).empty());
  EXPECT_TRUE(NextRunMoments(monthly, 0, At(9999, 12, 31, 8, 0), 5).empty());
  // A small hourly interval far from its start is found without walking every run.
  const TPeriodSchedule often = Schedule(EveryHours(0.0001), "20240101");
  // About 6976 years at 0.0001 hours apart is some 6e11 runs, yet three must come back.
  EXPECT_EQ(NextRunMoments(often, At(2024, 1, 1), At(9000, 1, 1), 3).size(), 3u);
  // Days before 30 December 1899 order their moments by the time of day too.
  EXPECT_EQ(Show(NextRunMoments(Schedule(EveryDays(1), "18000101", 12, 0), 0, At(1800, 1, 1, 13, 0), 2)),
            (std::vector<std::string>{"18000102 12:00", "18000103 12:00"}));
}

TEST(PeriodScheduleTest, ScheduleArray) {
  TPeriodSchedule schedule = EndingOn(Schedule(MonthlyOnWeekday(2, LastOne, Fri), "20240110", 7, 5), "20240630");
  // The array holds the flag "Y", the time as "HH:MM", the spec and the range. Here the spec is
  // {2, {1, "2", 4, 5}}: monthly style, weekday form, every "2", LastOne as 4 and Friday as 5. The
  // range {start, 2, end} marks an end date.
  Variant array = EncodeSchedule(schedule);
  const Variant expected = Variant::ArrayOf(
      {Variant("Y"), Variant("07:05"),
       Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(1), Variant("2"), Variant(4), Variant(5)})}),
       Variant::ArrayOf({Variant("20240110"), Variant(2), Variant("20240630")})});
  EXPECT_EQ(array, expected);
  // Some numbers travel as text and some as integers: days {0, "3"}, weeks {1, {"2", 5}}, a month
  // day {2, {0, "1", "31"}}, and hours {3, 1.5} as a double.
  EXPECT_EQ(EncodePeriodSpec(EveryDays(3)), Variant::ArrayOf({Variant(0), Variant("3")}));
  EXPECT_EQ(EncodePeriodSpec(EveryWeeks(2, Fri)),
            Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("2"), Variant(5)})}));
  EXPECT_EQ(EncodePeriodSpec(MonthlyOnDay(1, 31)),
            Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(0), Variant("1"), Variant("31")})}));
  EXPECT_EQ(EncodePeriodSpec(EveryHours(1.5)), Variant::ArrayOf({Variant(3), Variant(1.5)}));
  // An end after a count is kind 1 with the count as text; no end is kind 0 with no third element.
  EXPECT_EQ(EncodeSchedule(EndingAfter(Schedule(EveryDays(1), "20240110"), 12))[3],
            Variant::ArrayOf({Variant("20240110"), Variant(1), Variant("12")}));
  EXPECT_EQ(EncodeSchedule(Schedule(EveryDays(1), "20240110"))[3], Variant::ArrayOf({Variant("20240110"), Variant(0)}));

  // These round trips sit at the edges: the largest intervals and count, an end on the start day,
  // the earliest start and a start on 99991231.
  const TPeriodSchedule schedules[] = {
      schedule,
      Schedule(EveryDays(999), "20240110", 23, 59),
      EndingAfter(Schedule(EveryWeeks(99, Sat), "20240110"), 999),
      Schedule(MonthlyOnDay(99, 31), "20240110", 12, 0),
      EndingOn(Schedule(MonthlyOnDay(1, 10), "20240110", 12, 0), "20240110"),
      Schedule(MonthlyOnWeekday(1, FirstOne, Sun), "17530101"),
      EndingAfter(Schedule(EveryHours(0.25), "99991231"), 1),
  };
  for (const TPeriodSchedule& s : schedules) EXPECT_EQ(DecodeSchedule(EncodeSchedule(s)), s);
  EXPECT_EQ(DecodePeriodSpec(EncodePeriodSpec(EveryHours(999999))), EveryHours(999999));

  // Travelling in the database's code page changes nothing.
  Variant ansi = array;
  ansi[1] = Variant::Ansi("07:05", 936);
  ansi[3][0] = Variant::Ansi("20240110", 936);
  EXPECT_EQ(DecodeSchedule(ansi), schedule);
}

TEST(PeriodScheduleTest, UnreadableSchedulesRaise) {
  const Variant good = EncodeSchedule(EndingOn(Schedule(MonthlyOnDay(1, 15), "20240110", 7, 5), "20240630"));
  // with copies the readable array and replaces one top-level element, so each bad value differs
  // from a good one in one place only.
  auto with = [&](int index, Variant value) {
    Variant changed = good;
    changed[index] = std::move(value);
    return changed;
  };
  // Refused values: no array, a short array, a flag other than "Y", a time not given as two digits
  // each within 00..23 and 00..59, and style 4. Also days of 0 or 1000, as text or unset, weekday
  // 7, day 32, ordinal 5, and a weekday form lacking its weekday. Also an hourly interval unset, 0
  // or given as text, end kind 3, a count of "0" or none, an empty or too early end date, and a
  // start that is empty or has slashes.
  const Variant bad[] = {
      Variant("Y"),
      Variant::ArrayOf({Variant("Y")}),
      with(0, Variant("N")),
      with(1, Variant("7:05")),
      with(1, Variant("24:00")),
      with(1, Variant("07:60")),
      with(1, Variant("0a:05")),
      with(2, Variant::ArrayOf({Variant(4), Variant("1")})),
      with(2, Variant::ArrayOf({Variant(0), Variant("0")})),
      with(2, Variant::ArrayOf({Variant(0), Variant("1000")})),
      with(2, Variant::ArrayOf({Variant(0), Variant("abc")})),
      with(2, Variant::ArrayOf({Variant(0), Variant()})),
      with(2, Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant("1"), Variant(7)})})),
      with(2, Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(0), Variant("1"), Variant("32")})})),
      with(2, Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(1), Variant("1"), Variant(5), Variant(1)})})),
      with(2, Variant::ArrayOf({Variant(2), Variant::ArrayOf({Variant(1), Variant("1"), Variant(0)})})),
      with(2, Variant::ArrayOf({Variant(3), Variant()})),  // an hourly interval left unset
      with(2, Variant::ArrayOf({Variant(3), Variant(0.0)})),
      with(2, Variant::ArrayOf({Variant(3), Variant("1.5")})),
      with(3, Variant::ArrayOf({Variant("20240110"), Variant(3)})),
      with(3, Variant::ArrayOf({Variant("20240110"), Variant(1), Variant("0")})),
      with(3, Variant::ArrayOf({Variant("20240110"), Variant(1)})),
      with(3, Variant::ArrayOf({Variant("20240110"), Variant(2), Variant("20240109")})),  // end before start
      with(3, Variant::ArrayOf({Variant("20240110"), Variant(2), Variant("")})),
      with(3, Variant::ArrayOf({Variant("2024/01/10"), Variant(0)})),
      with(3, Variant::ArrayOf({Variant(""), Variant(0)})),
  };
  EXPECT_NO_THROW(DecodeSchedule(good));
  for (const Variant& value : bad) EXPECT_THROW(DecodeSchedule(value), EDateRuleError);
  // Nothing unreadable is written either.
  EXPECT_THROW(EncodeSchedule(EndingOn(Schedule(EveryDays(1), "20240110"), "20240109")), EDateRuleError);
  EXPECT_THROW(EncodeSchedule(Schedule(EveryDays(1), "20240110", 24, 0)), EDateRuleError);
  // An end between the start and the first run would never let the job run.
  EXPECT_THROW(EncodeSchedule(EndingOn(Schedule(EveryWeeks(1, Fri), "20240110"), "20240111")), EDateRuleError);
  // Friday 20240112 is the first run from Wednesday 20240110, so an end on that day passes. The
  // hourly style has no first date, and an end on its start day passes.
  EXPECT_NO_THROW(EncodeSchedule(EndingOn(Schedule(EveryWeeks(1, Fri), "20240110"), "20240112")));
  EXPECT_NO_THROW(EncodeSchedule(EndingOn(Schedule(EveryHours(1), "20240110"), "20240110")));
  EXPECT_THROW(EncodePeriodSpec(EveryHours(0)), EDateRuleError);
}

}  // namespace
