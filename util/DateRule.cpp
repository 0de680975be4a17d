/*
 * Computes dates moved relative to a base that is either a "YYYYMMDD" text or a "YYYYMM" text.
 * ShiftDate checks the base and sends year-month bases to ShiftYearMonth and full dates to the
 * month or week shifter. Every move goes through Move, which wraps IncYMDStr and turns its empty
 * answer into EDateRuleError. ApplyDateRule lets non-following and identity rules return the base
 * before any shifting happens.
 */
#include "DateRule.h"

#include <cmath>
#include <cstdint>

#include "DateText.h"
#include "DateTime.h"
#include "Variant.h"

namespace {

constexpr int FirstShortLength = 7;  // bases shorter than this are year-months

// YMDStrToDate answers 0 both for unreadable text and for day 0 itself, so "18991230", which
// decodes to 0, is let through explicitly.
double ReadBase(std::string_view base) {
  double date = YMDStrToDate(base);
  if (date == 0 && base != "18991230") throw EDateRuleError("Unreadable date \"" + std::string(base) + "\"");
  return date;
}

// Moves by days or months with the date library; a result outside the years 1..9999 raises.
std::string Move(std::string_view ymd, const char* unit, int64_t n) {
  // The bound keeps the later static_cast<int> from overflowing; a larger count gives "" and so
  // raises like any other out-of-range result.
  constexpr int64_t Farthest = 4000000;  // more days than the years 1..9999 hold
  std::string moved = n >= -Farthest && n <= Farthest ? IncYMDStr(Variant(ymd), unit, static_cast<int>(n)) : "";
  if (moved.empty())
    throw EDateRuleError("The date " + std::string(ymd) + " moved by " + std::to_string(n) +
                         (*unit == 'M' ? " months" : " days") + " is not between the years 1 and 9999");
  return moved;
}

std::string ShiftYearMonth(std::string_view base, int count) {
  // Appending "01" makes the year-month a full date that ReadBase and Move accept, and substr(0,
  // 6) drops the day again: "202401" with count -1 becomes "20240101", then "20231201", then
  // "202312".
  std::string first = std::string(base) + "01";
  ReadBase(first);
  return Move(first, "M", count).substr(0, 6);
}

std::string ShiftByMonths(std::string_view base, int count, int days, TDateRuleMode mode) {
  std::string moved = Move(base, "M", count);
  switch (mode) {
    case TDateRuleMode::PlusMinus: return Move(moved, "D", days);
    case TDateRuleMode::FirstDay: return moved.substr(0, 6) + "01";
    case TDateRuleMode::LastDay: {
      // IncYMDStr has already clamped the day, so only the month's length matters: 20240131 plus
      // one month is 20240229, whose last day is 29.
      DateTimeParts d = DecodeDateTime(YMDStrToDate(moved));
      return DateToYMDStr(EncodeDate(d.Year, d.Month, DaysInMonth(d.Year, d.Month)));
    }
  }
  throw EDateRuleError("Unknown date rule mode");
}

std::string ShiftByWeeks(std::string_view base, int count, int days, TDateRuleMode mode) {
  // Plus/minus folds weeks and days into one move; the int64_t product cannot overflow for the
  // allowed counts.
  if (mode == TDateRuleMode::PlusMinus) return Move(base, "D", int64_t{7} * count + days);
  std::string moved = Move(base, "D", int64_t{7} * count);
  int weekday = DayOfWeek(YMDStrToDate(moved));
  // With 1 = Sunday, 1 - weekday goes back to Sunday and 7 - weekday goes forward to Saturday; a
  // Wednesday (4) moves by -3 or +3.
  return Move(moved, "D", mode == TDateRuleMode::FirstDay ? 1 - weekday : 7 - weekday);
}

}  // namespace

int DayOfWeek(double date) {
  // Day 0, 30 December 1899, was a Saturday.
  auto days = static_cast<int64_t>(std::floor(date));
  // floor makes the time of day and negative day numbers count by whole days, and the double
  // modulo keeps the C++ remainder non-negative: day 0 gives (-1 % 7 + 7) % 7 = 6, i.e. 7
  // Saturday; day 1 gives 1 Sunday.
  return static_cast<int>(((days - 1) % 7 + 7) % 7) + 1;
}

std::string ShiftDate(std::string_view base, int count, TDateRuleUnit unit, int days, TDateRuleMode mode) {
  if (base.empty()) throw EDateRuleError("A date rule has no base date");
  // A year-month base ignores unit, days and mode; only count is used.
  if (base.size() < FirstShortLength) return ShiftYearMonth(base, count);
  ReadBase(base);
  return unit == TDateRuleUnit::Month ? ShiftByMonths(base, count, days, mode) : ShiftByWeeks(base, count, days, mode);
}

std::string ApplyDateRule(const TDateRule& rule, std::string_view base) {
  // A rule that does not follow returns its base even when that base is empty; only following
  // rules require one.
  if (!rule.Follows) return std::string(base);
  if (base.empty()) throw EDateRuleError("A date rule has no base date");
  if (rule.IsIdentity()) return std::string(base);
  return ShiftDate(base, rule.Count, rule.Unit, rule.Days, rule.Mode);
}
