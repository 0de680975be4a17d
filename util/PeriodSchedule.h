#pragma once
// The periodic schedule of a report job: the cycle style, the daily run time and the range of
// the cycle; its array form as a periodic job carries it (element [3] of the job array); the
// first run and every later run moment. Dates are "YYYYMMDD" texts, moments date-time values
// (days since 30 December 1899, the fraction the time of day). Failures raise EDateRuleError.

#include <string>
#include <string_view>
#include <vector>

#include "EDateRuleError.h"
#include "Variant.h"

enum class TCycleStyle { Days = 0, Weeks = 1, Months = 2, Hours = 3 };
enum class TCycleEnd { Never = 0, AfterCount = 1, OnDate = 2 };

struct TPeriodSpec {
  static constexpr int MaxEveryDays = 999, MaxEveryWeeks = 99, MaxEveryMonths = 99;
  static constexpr int LastOrdinal = 4;  // 0..3 the first to fourth weekday, 4 the last
  static constexpr double MaxHours = 999999;

  TCycleStyle Style = TCycleStyle::Days;
  int Every = 1;           // N days, N weeks or M months
  int Weekday = 0;         // 0 = Sunday ... 6 = Saturday: weekly, and monthly by weekday
  bool ByWeekday = false;  // monthly: on an ordinal weekday rather than on a day of the month
  int MonthDay = 1;        // monthly on day D (1..31; the month's last day where it is shorter)
  int Ordinal = 0;         // monthly by weekday
  double Hours = 1;        // every N hours, above 0 (decimals allowed)

  bool operator==(const TPeriodSpec&) const = default;
};

struct TCycleRange {
  static constexpr int MaxCount = 999;

  std::string Start;  // first day of the cycle
  TCycleEnd End = TCycleEnd::Never;
  int Count = 1;        // runs, for AfterCount
  std::string EndDate;  // last day on which a run may fall, for OnDate

  bool operator==(const TCycleRange&) const = default;
};

struct TPeriodSchedule {
  int Hour = 0, Minute = 0;  // run time of the date styles
  TPeriodSpec Spec;
  TCycleRange Range;

  bool operator==(const TPeriodSchedule&) const = default;
};

// Raise for a field outside its range, an unreadable start or end date, an end before the
// start, or an end date before the first run (a cycle that would never run).
void CheckPeriodSpec(const TPeriodSpec& spec);
void CheckSchedule(const TPeriodSchedule& schedule);

// The cycle-style array [0..1]: [0, N days text]; [1, [N weeks text, weekday]];
// [2, [0, M months text, day text]]; [2, [1, M months text, ordinal, weekday]]; [3, hours].
Variant EncodePeriodSpec(const TPeriodSpec& spec);
TPeriodSpec DecodePeriodSpec(const Variant& spec);
// The schedule array [0..3]: "Y", run time "HH:MM", the cycle-style array, and the range
// [start, 0], [start, 1, count text] or [start, 2, end]. Both directions check the schedule.
Variant EncodeSchedule(const TPeriodSchedule& schedule);
TPeriodSchedule DecodeSchedule(const Variant& schedule);

// The first run date on or after `start`; empty for the hourly style, which has none.
//   every N days: the start itself;
//   every N weeks on weekday W: weekday W of the start's week (Sunday to Saturday) when it is
//     not before the start, else of the next week; then N - 1 weeks later;
//   every M months on day D: day D of the start's month when it is not before the start, else
//     of the next month; then M - 1 months later; the month's last day when it is shorter;
//   every M months on the O-th (or last) weekday W: that day M - 1 months after the start's
//     month when it is not before the start, else M months after.
std::string FirstRunDate(std::string_view start, const TPeriodSpec& spec);

// The first run: the first run date at the run time, or for the hourly style `hourlyStart`
// (the job's start time: the moment it was submitted).
double FirstRunMoment(const TPeriodSchedule& schedule, double hourlyStart);
// Up to `count` run moments later than `after`, in order, honouring the end of the cycle (by
// count, counted from the first run; by date, the end date included) and ending at 9999-12-31.
// Later runs keep the rhythm of the first: N days or weeks later, or the day (or weekday) of
// every M-th month, or every N hours from `hourlyStart`.
std::vector<double> NextRunMoments(const TPeriodSchedule& schedule, double hourlyStart, double after, int count);
// The first `count` runs.
std::vector<double> RunMoments(const TPeriodSchedule& schedule, double hourlyStart, int count);
