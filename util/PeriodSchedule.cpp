/*
 * Reads, writes, checks and walks periodic schedules. Encode and Decode convert between
 * TPeriodSchedule and nested Variant arrays, and both directions run CheckSchedule. FirstRunDate
 * picks the first date by style. TRunSeries computes run n directly from run 0, using TRunDates
 * for date styles and fixed steps for hours. NextRunMoments can therefore binary-search for the
 * first run after a moment. Moments are compared on the growing line (ToLine) and turned back with
 * FromLine on output.
 */
#include "PeriodSchedule.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "DateRule.h"
#include "DateText.h"
#include "DateTime.h"
#include "FloatText.h"
#include "Format.h"
#include "Text.h"

namespace {

// Serves as the upper bound of FirstAfter's search when the cycle has no run count.
constexpr int64_t NoLimit = int64_t{1} << 42;  // more runs than fit before the year 10000
constexpr int MinutesPerDay = 24 * 60;

// Being noreturn lets EncodeRange, FirstMonthly and FirstRunDate end on a Fail call without a
// return statement.
[[noreturn]] void Fail(const std::string& message) { throw EDateRuleError("Periodic schedule: " + message); }

void CheckRange(int64_t value, int64_t low, int64_t high, const char* what) {
  if (value < low || value > high)
    Fail(std::string(what) + " " + std::to_string(value) + " is not from " + std::to_string(low) + " to " +
         std::to_string(high));
}

// A date of the cycle: an existing day from 17530101 to 99991231.
double ReadCycleDate(std::string_view text, const char* what) {
  double date = YMDStrToDate(text);
  // Three checks: an empty text, a text YMDStrToDate cannot read (0), and one IsValidYMDStr
  // refuses.
  if (text.empty() || date == 0 || !IsValidYMDStr(text))
    Fail(std::string(what) + " \"" + std::string(text) + "\" is not a date from 17530101 to 99991231");
  return date;
}

double LastDate() { return EncodeDate(9999, 12, 31); }

// Moments on a line that grows with time: the day number plus the time of day. Date-time values
// of days before 30 December 1899 count their fraction forwards from a negative whole part.
double ToLine(double moment) {
  double whole = std::trunc(moment);
  // Example: -1.25 (the day before the zero day, 06:00) gives -1 + 0.25 = -0.75, and -1.75 (18:00)
  // gives -0.25. The earlier time stays lower on the line.
  return whole + std::fabs(moment - whole);
}

double FromLine(double line) {
  double day = std::floor(line);
  double time = line - day;
  // Reverses ToLine: -0.75 has floor -1 and time 0.25, and since the day is negative it gives -1 -
  // 0.25 = -1.25.
  return day >= 0 ? day + time : day - time;
}

// Months counted from January of year 0: year * 12 + month - 1.
int64_t MonthNumber(double date) {
  DateTimeParts d = DecodeDateTime(date);
  return int64_t{d.Year} * 12 + d.Month - 1;
}

std::optional<double> DayOfMonthIn(int64_t monthNumber, int day) {
  int64_t year = monthNumber / 12;
  int month = static_cast<int>(monthNumber % 12) + 1;
  if (year < 1 || year > 9999) return std::nullopt;
  int y = static_cast<int>(year);
  // Years outside 1..9999 give no date. The day is cut to the month's length, so day 31 of
  // February 2023 gives 28 February.
  return EncodeDate(y, month, std::min(day, DaysInMonth(y, month)));
}

// The first to fourth (ordinal 0..3) or last (4) weekday (0 = Sunday) of the month.
std::optional<double> WeekdayIn(int64_t monthNumber, int ordinal, int weekday) {
  if (ordinal == TPeriodSpec::LastOrdinal) {
    std::optional<double> last = DayOfMonthIn(monthNumber, 31);
    if (!last) return std::nullopt;
    // DayOfWeek counts Sunday as 1, hence weekday + 1. Example: last Friday (6) of a month ending
    // on a Sunday (1) gives (1 - 6 + 7) % 7 = 2 days back.
    return *last - (DayOfWeek(*last) - (weekday + 1) + 7) % 7;
  }
  std::optional<double> first = DayOfMonthIn(monthNumber, 1);
  if (!first) return std::nullopt;
  // Example: third Monday (ordinal 2, DayOfWeek 2) of a month starting on a Thursday (5) gives day
  // 1 + 4 + 14 = 19. The largest offset, 6 + 21, stays within day 28, so no ordinal spills into
  // the next month.
  return *first + (weekday + 1 - DayOfWeek(*first) + 7) % 7 + 7 * ordinal;
}

int ReadInt(const Variant& value, int64_t low, int64_t high, const char* what) {
  // Deref reads through a Variant reference. Strings are parsed as integers, integer types are
  // taken as they are, and any other type counts as missing. The range is checked before narrowing
  // to int.
  const Variant& v = value.Deref();
  int64_t number = 0;
  if (v.IsString()) {
    if (!TryStrToInt64(v.ToString(), number)) Fail(std::string(what) + " \"" + v.ToString() + "\" is not a number");
  } else if (v.VType() == varSmallint || v.VType() == varInteger || v.VType() == varInt64) {
    number = v.ToInt64();
  } else {
    Fail(std::string(what) + " is missing");
  }
  CheckRange(number, low, high, what);
  return static_cast<int>(number);
}

std::string ReadText(const Variant& value, const char* what) {
  const Variant& v = value.Deref();
  if (!v.IsString()) Fail(std::string(what) + " is not a text");
  return v.ToString();
}

const Variant& Element(const Variant& array, int index, const char* what) {
  const Variant& a = array.Deref();
  // The array must be one-dimensional, and its lower bound is not assumed to be 0.
  if (!a.IsArray() || a.DimCount() != 1 || index < a.LowBound() || index > a.HighBound())
    Fail(std::string(what) + " is missing");
  return a[index];
}

int MaxEvery(TCycleStyle style) {
  switch (style) {
    case TCycleStyle::Days: return TPeriodSpec::MaxEveryDays;
    case TCycleStyle::Weeks: return TPeriodSpec::MaxEveryWeeks;
    // The hourly style also falls here, but CheckPeriodSpec returns before asking for it.
    default: return TPeriodSpec::MaxEveryMonths;
  }
}

Variant EncodeRange(const TCycleRange& range) {
  switch (range.End) {
    case TCycleEnd::Never: return Variant::ArrayOf({Variant(range.Start), Variant(0)});
    case TCycleEnd::AfterCount:
      // The count is written as text and the end kind as an integer, as DecodeRange reads them
      // back.
      return Variant::ArrayOf({Variant(range.Start), Variant(1), Variant(std::to_string(range.Count))});
    case TCycleEnd::OnDate: return Variant::ArrayOf({Variant(range.Start), Variant(2), Variant(range.EndDate)});
  }
  Fail("unknown end of the cycle");
}

TCycleRange DecodeRange(const Variant& value) {
  TCycleRange range;
  range.Start = ReadText(Element(value, 0, "the start date"), "the start date");
  range.End = static_cast<TCycleEnd>(ReadInt(Element(value, 1, "the end kind"), 0, 2, "the end kind"));
  // Element 2 is read only for the end kinds that carry it, so a Never array may have two
  // elements. Dates are not checked here; DecodeSchedule's CheckSchedule does that.
  if (range.End == TCycleEnd::AfterCount)
    range.Count = ReadInt(Element(value, 2, "the run count"), 1, TCycleRange::MaxCount, "the run count");
  if (range.End == TCycleEnd::OnDate) range.EndDate = ReadText(Element(value, 2, "the end date"), "the end date");
  return range;
}

// The date of every run of a date style, counted from the first (run 0).
class TRunDates {
 public:
  TRunDates(const TPeriodSpec& spec, double firstRun) : FSpec(spec), FFirst(firstRun), FMonth(MonthNumber(firstRun)) {}

  // Each run is computed from run 0 rather than by stepping, so day 31 monthly gives 28 or 29
  // February and then 31 March again, without drifting.
  std::optional<double> At(int64_t run) const {
    switch (FSpec.Style) {
      case TCycleStyle::Days: return Within(FFirst + static_cast<double>(run) * FSpec.Every);
      case TCycleStyle::Weeks: return Within(FFirst + static_cast<double>(run) * FSpec.Every * 7);
      default: {
        int64_t month = FMonth + run * FSpec.Every;
        // Months past year 9999 give no date through DayOfMonthIn, so only the day and week styles
        // need Within.
        return FSpec.ByWeekday ? WeekdayIn(month, FSpec.Ordinal, FSpec.Weekday) : DayOfMonthIn(month, FSpec.MonthDay);
      }
    }
  }

 private:
  static std::optional<double> Within(double date) {
    return date <= LastDate() ? std::optional<double>(date) : std::nullopt;
  }

  TPeriodSpec FSpec;
  double FFirst;
  int64_t FMonth;
};

// Run moments on the growing line (ToLine); nothing past 9999-12-31.
class TRunSeries {
 public:
  TRunSeries(const TPeriodSchedule& schedule, double hourlyStart)
      : FSchedule(schedule),
        FHourly(schedule.Spec.Style == TCycleStyle::Hours),
        FStart(ToLine(FirstRunMoment(schedule, hourlyStart))),
        FDates(schedule.Spec, std::floor(FStart)) {}

  std::optional<double> At(int64_t run) const {
    if (run >= Limit()) return std::nullopt;
    std::optional<double> moment;
    if (FHourly) {
      // Example: start 0.5 (noon) and Hours 1.5 put run 2 at 0.5 + 3 / 24 = 0.625, 15:00.
      moment = FStart + static_cast<double>(run) * FSchedule.Spec.Hours / 24;
    } else if (std::optional<double> date = FDates.At(run)) {
      moment = *date + static_cast<double>(FSchedule.Hour * 60 + FSchedule.Minute) / MinutesPerDay;
    }
    // Comparing the run's day with LastDay keeps every run on the end date itself, even one at
    // 23:59.
    if (!moment || std::floor(*moment) > LastDay()) return std::nullopt;
    return moment;
  }

  // The first run later than `after` (line value); Limit() when there is none.
  int64_t FirstAfter(double after) const {
    // The search relies on At growing with the run and giving nothing only for a tail of runs;
    // such runs are treated as later than `after`.
    int64_t low = 0, high = Limit();
    while (low < high) {
      int64_t middle = low + (high - low) / 2;
      std::optional<double> moment = At(middle);
      if (!moment || *moment > after)
        high = middle;
      else
        low = middle + 1;
    }
    return low;
  }

 private:
  // The count is counted from run 0, the first run, not from the runs after a given moment.
  int64_t Limit() const { return FSchedule.Range.End == TCycleEnd::AfterCount ? FSchedule.Range.Count : NoLimit; }
  double LastDay() const {
    return FSchedule.Range.End == TCycleEnd::OnDate ? YMDStrToDate(FSchedule.Range.EndDate) : LastDate();
  }

  TPeriodSchedule FSchedule;
  bool FHourly;
  double FStart;
  TRunDates FDates;
};

std::string FirstWeekly(double start, const TPeriodSpec& spec) {
  int wanted = spec.Weekday + 1, startDay = DayOfWeek(start);
  int weeks = wanted >= startDay ? spec.Every - 1 : spec.Every;
  // Example: start on a Wednesday (4), Monday wanted (2), Every 2: 2 < 4 gives weeks = 2, and the
  // result is start + 14 - 2, the Monday 12 days later.
  double result = start + 7.0 * weeks + (wanted - startDay);
  if (result > LastDate()) Fail("the first run falls after 9999-12-31");
  return DateToYMDStr(result);
}

std::string FirstMonthly(double start, const TPeriodSpec& spec) {
  const int64_t month = MonthNumber(start);
  if (!spec.ByWeekday) {
    // Example: start 20 January, day 15, every 3 months: 15 < 20 gives 3 months, so 15 April.
    int months = spec.MonthDay >= DecodeDateTime(start).Day ? spec.Every - 1 : spec.Every;
    if (std::optional<double> result = DayOfMonthIn(month + months, spec.MonthDay)) return DateToYMDStr(*result);
    Fail("the first run falls after 9999-12-31");
  }
  // The weekday of month M - 1 may fall before the start when that month is the start's own, so
  // month M is tried next.
  for (int months : {spec.Every - 1, spec.Every}) {
    std::optional<double> result = WeekdayIn(month + months, spec.Ordinal, spec.Weekday);
    if (!result) Fail("the first run falls after 9999-12-31");
    if (*result >= start) return DateToYMDStr(*result);
  }
  Fail("no first run");  // M months after the start's month always lie after the start
}

}  // namespace

void CheckPeriodSpec(const TPeriodSpec& spec) {
  CheckRange(static_cast<int>(spec.Style), 0, 3, "the cycle style");
  if (spec.Style == TCycleStyle::Hours) {
    // The negated test also refuses NaN, for which both comparisons are false.
    if (!(spec.Hours > 0 && spec.Hours <= TPeriodSpec::MaxHours))
      Fail("the hourly interval " + (std::isfinite(spec.Hours) ? FloatToGeneralText(spec.Hours, 15) : "NaN") +
           " is not above 0 and at most 999999");
    // The hourly style uses only Hours; the other fields are neither checked nor used.
    return;
  }
  CheckRange(spec.Every, 1, MaxEvery(spec.Style), "the cycle's count");
  // Weekday, ordinal and day of the month are checked only for the styles that use them, so unused
  // fields may hold any value.
  if (spec.Style == TCycleStyle::Weeks || (spec.Style == TCycleStyle::Months && spec.ByWeekday))
    CheckRange(spec.Weekday, 0, 6, "the weekday");
  if (spec.Style == TCycleStyle::Months && spec.ByWeekday)
    CheckRange(spec.Ordinal, 0, TPeriodSpec::LastOrdinal, "the ordinal weekday");
  if (spec.Style == TCycleStyle::Months && !spec.ByWeekday) CheckRange(spec.MonthDay, 1, 31, "the day of the month");
}

void CheckSchedule(const TPeriodSchedule& schedule) {
  CheckRange(schedule.Hour, 0, 23, "the hour");
  CheckRange(schedule.Minute, 0, 59, "the minute");
  CheckPeriodSpec(schedule.Spec);
  const TCycleRange& range = schedule.Range;
  double start = ReadCycleDate(range.Start, "the start date");
  CheckRange(static_cast<int>(range.End), 0, 2, "the end kind");
  if (range.End == TCycleEnd::AfterCount) CheckRange(range.Count, 1, TCycleRange::MaxCount, "the run count");
  if (range.End != TCycleEnd::OnDate) return;
  if (ReadCycleDate(range.EndDate, "the end date") < start)
    Fail("the end date " + range.EndDate + " is before the start date " + range.Start);
  // A cycle that ends before its first run would never run.
  std::string firstRun = FirstRunDate(range.Start, schedule.Spec);
  // Comparing the texts works as a date comparison because both are eight-digit dates. The hourly
  // style's empty first date never compares greater, so that style passes.
  if (firstRun > range.EndDate) Fail("the first run " + firstRun + " falls after the end date " + range.EndDate);
}

Variant EncodePeriodSpec(const TPeriodSpec& spec) {
  // Checking first means an invalid spec never reaches the array form.
  CheckPeriodSpec(spec);
  const Variant every(std::to_string(spec.Every));
  Variant detail;
  switch (spec.Style) {
    case TCycleStyle::Days: detail = every; break;
    case TCycleStyle::Weeks: detail = Variant::ArrayOf({every, Variant(spec.Weekday)}); break;
    case TCycleStyle::Months:
      detail = spec.ByWeekday
                   ? Variant::ArrayOf({Variant(1), every, Variant(spec.Ordinal), Variant(spec.Weekday)})
                   : Variant::ArrayOf({Variant(0), every, Variant(std::to_string(spec.MonthDay))});
      break;
    case TCycleStyle::Hours: detail = Variant(spec.Hours); break;
  }
  return Variant::ArrayOf({Variant(static_cast<int>(spec.Style)), detail});
}

TPeriodSpec DecodePeriodSpec(const Variant& value) {
  TPeriodSpec spec;
  spec.Style = static_cast<TCycleStyle>(ReadInt(Element(value, 0, "the cycle style"), 0, 3, "the cycle style"));
  const Variant& detail = Element(value, 1, "the cycle");
  switch (spec.Style) {
    // For the day style the detail is the count itself, not an array.
    case TCycleStyle::Days: spec.Every = ReadInt(detail, 1, TPeriodSpec::MaxEveryDays, "the days"); break;
    case TCycleStyle::Weeks:
      spec.Every = ReadInt(Element(detail, 0, "the weeks"), 1, TPeriodSpec::MaxEveryWeeks, "the weeks");
      spec.Weekday = ReadInt(Element(detail, 1, "the weekday"), 0, 6, "the weekday");
      break;
    case TCycleStyle::Months:
      spec.ByWeekday = ReadInt(Element(detail, 0, "the monthly variant"), 0, 1, "the monthly variant") == 1;
      spec.Every = ReadInt(Element(detail, 1, "the months"), 1, TPeriodSpec::MaxEveryMonths, "the months");
      if (spec.ByWeekday) {
        spec.Ordinal = ReadInt(Element(detail, 2, "the ordinal"), 0, TPeriodSpec::LastOrdinal, "the ordinal");
        spec.Weekday = ReadInt(Element(detail, 3, "the weekday"), 0, 6, "the weekday");
      } else {
        spec.MonthDay = ReadInt(Element(detail, 2, "the day of the month"), 1, 31, "the day of the month");
      }
      break;
    case TCycleStyle::Hours:
      // Any numeric variant is taken here; the final CheckPeriodSpec then applies the range of
      // hours.
      if (!detail.Deref().IsNumeric()) Fail("the hourly interval is missing");
      spec.Hours = detail.Deref().ToDouble();
      break;
  }
  CheckPeriodSpec(spec);
  return spec;
}

Variant EncodeSchedule(const TPeriodSchedule& schedule) {
  CheckSchedule(schedule);
  // "%.2d" pads to two digits, so 7:05 becomes "07:05".
  return Variant::ArrayOf({Variant("Y"), Variant(Format("%.2d:%.2d", {schedule.Hour, schedule.Minute})),
                           EncodePeriodSpec(schedule.Spec), EncodeRange(schedule.Range)});
}

TPeriodSchedule DecodeSchedule(const Variant& value) {
  if (ReadText(Element(value, 0, "the periodic flag"), "the periodic flag") != "Y") Fail("the job is not periodic");
  TPeriodSchedule schedule;
  const std::string time = ReadText(Element(value, 1, "the run time"), "the run time");
  // Each half is parsed through ReadInt from a string Variant, so "0a:30" fails as not a number.
  if (time.size() != 5 || time[2] != ':') Fail("the run time \"" + time + "\" is not HH:MM");
  schedule.Hour = ReadInt(Variant(time.substr(0, 2)), 0, 23, "the hour");
  schedule.Minute = ReadInt(Variant(time.substr(3, 2)), 0, 59, "the minute");
  schedule.Spec = DecodePeriodSpec(Element(value, 2, "the cycle style"));
  schedule.Range = DecodeRange(Element(value, 3, "the cycle range"));
  CheckSchedule(schedule);
  return schedule;
}

std::string FirstRunDate(std::string_view start, const TPeriodSpec& spec) {
  CheckPeriodSpec(spec);
  double startDate = ReadCycleDate(start, "the start date");
  switch (spec.Style) {
    case TCycleStyle::Days: return DateToYMDStr(startDate);
    case TCycleStyle::Weeks: return FirstWeekly(startDate, spec);
    case TCycleStyle::Months: return FirstMonthly(startDate, spec);
    case TCycleStyle::Hours: return {};
  }
  Fail("unknown cycle style");
}

double FirstRunMoment(const TPeriodSchedule& schedule, double hourlyStart) {
  CheckSchedule(schedule);
  if (schedule.Spec.Style == TCycleStyle::Hours) {
    // LastDate() + 1 admits moments up to the end of 9999-12-31.
    if (!std::isfinite(hourlyStart) || hourlyStart < EncodeDate(1, 1, 1) || hourlyStart > LastDate() + 1)
      Fail("the hourly start is not a moment of the years 1 to 9999");
    return hourlyStart;
  }
  double date = YMDStrToDate(FirstRunDate(schedule.Range.Start, schedule.Spec));
  // Passing through FromLine keeps the time on its day for days before the zero day: day -5 at
  // 06:00 is -5.25, whereas -5 + 0.25 = -4.75 would be day -4 at 18:00.
  return FromLine(date + static_cast<double>(schedule.Hour * 60 + schedule.Minute) / MinutesPerDay);
}

std::vector<double> NextRunMoments(const TPeriodSchedule& schedule, double hourlyStart, double after, int count) {
  TRunSeries series(schedule, hourlyStart);
  std::vector<double> moments;
  // `after` is moved onto the line before the search, and each result is moved back. A count of 0
  // or less gives no moments.
  for (int64_t run = series.FirstAfter(ToLine(after)); static_cast<int>(moments.size()) < count; ++run) {
    std::optional<double> moment = series.At(run);
    if (!moment) break;
    moments.push_back(FromLine(*moment));
  }
  return moments;
}

std::vector<double> RunMoments(const TPeriodSchedule& schedule, double hourlyStart, int count) {
  TRunSeries series(schedule, hourlyStart);
  std::vector<double> moments;
  // This is the same walk as NextRunMoments, started at run 0 without a search.
  for (int64_t run = 0; static_cast<int>(moments.size()) < count; ++run) {
    std::optional<double> moment = series.At(run);
    if (!moment) break;
    moments.push_back(FromLine(*moment));
  }
  return moments;
}
