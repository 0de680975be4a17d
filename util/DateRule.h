#pragma once
// Date rules: a date moved relative to a base day, the arithmetic shared by the dynamic date
// fields of periodic jobs (the base is the run day) and the date rules of saved condition
// schemes (the base is the date the condition holds when saved).
//
// Dates are "YYYYMMDD" texts; a base of fewer than seven characters is a year and month
// "YYYYMM". Weeks run Sunday to Saturday. Failures raise EDateRuleError.

#include <string>
#include <string_view>

#include "EDateRuleError.h"

enum class TDateRuleUnit { Week = 0, Month = 1 };
enum class TDateRuleMode { PlusMinus = 0, FirstDay = 1, LastDay = 2 };

// One side of a rule: whether the date follows the base, count N of weeks or months
// (-99..99), unit, mode, and days M (-999..999) added in the plus/minus mode.
struct TDateRule {
  static constexpr int MinCount = -99, MaxCount = 99;
  static constexpr int MinDays = -999, MaxDays = 999;

  bool Follows = false;
  int Count = 0;
  TDateRuleUnit Unit = TDateRuleUnit::Week;
  TDateRuleMode Mode = TDateRuleMode::PlusMinus;
  int Days = 0;

  // Count, mode and days all zero: the rule gives the base itself.
  bool IsIdentity() const { return Count == 0 && Mode == TDateRuleMode::PlusMinus && Days == 0; }
  bool operator==(const TDateRule&) const = default;
};

// Weekday of a date value: 1 = Sunday ... 7 = Saturday.
int DayOfWeek(double date);

// The base plus `count` weeks or months, then plus `days` days (plus/minus mode), or the first
// or last day of that week or month. A year-month base gives the year-month `count` months
// later, whatever the other arguments. A day that the target month lacks becomes its last day
// (31 March + 1 month = 30 April). Raises for an empty or unreadable base and for a result
// outside the years 1..9999.
std::string ShiftDate(std::string_view base, int count, TDateRuleUnit unit, int days, TDateRuleMode mode);

// The rule applied to a base: the base unchanged when the rule does not follow it or is the
// identity, otherwise ShiftDate. Raises for an empty base of a following rule.
std::string ApplyDateRule(const TDateRule& rule, std::string_view base);
