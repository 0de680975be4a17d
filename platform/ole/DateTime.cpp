/*
 * Converts between calendar dates and times and the day-count doubles described in the header.
 * Dates pass through a day number counted from 0001-01-01 and are then shifted by the day number
 * of 1899-12-30. Times become a count of milliseconds taken as a fraction of a day. EncodeDateTime
 * and DecodeDateTime join the two halves, keeping the fraction counted forwards from midnight when
 * the whole part is negative, and Now encodes the local clock the same way.
 */
#include "DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "Variant.h"

namespace {

constexpr int64_t kDaysFrom0001To1899_12_30 = 693593;  // 1899-12-30 counted from 0001-01-01 as day 0
constexpr int64_t kMsPerDay = 86400000;

// Days since 0001-01-01 (day 0) of a proleptic Gregorian date.
int64_t DayNumber(int year, int month, int day) {
  // Days before the first of each month in a common year; the leap day is added below for months
  // after February.
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int64_t y = year - 1;
  // Example: year 4, month 3, day 1 gives y = 3, so 1095 + 0 - 0 + 0 + 59 + 0 = 1154, plus the
  // leap day = 1155.
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + day - 1;
  if (month > 2 && IsLeapYear(year)) ++days;
  return days;
}

void FromDayNumber(int64_t n, int& year, int& month, int& day) {
  int64_t y400 = n / 146097, r = n % 146097;
  int64_t y100 = r / 36524;
  // A 400-year cycle has 146097 days and a century 36524. The cycle's last day, r = 146096, would
  // give y100 = 4, so it is capped to stay in the fourth century.
  if (y100 == 4) y100 = 3;
  r -= y100 * 36524;
  int64_t y4 = r / 1461;
  r %= 1461;
  int64_t y1 = r / 365;
  // Likewise the last day of a four-year group, r = 1460, gives y1 = 4 and is kept in that group's
  // leap year.
  if (y1 == 4) y1 = 3;
  r -= y1 * 365;
  year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  // Subtracts whole months until the remainder falls inside one; r is then the zero-based day of
  // that month.
  month = 1;
  while (r >= DaysInMonth(year, month)) r -= DaysInMonth(year, month++);
  day = static_cast<int>(r + 1);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, double& result) {
  // A month outside 1..12 has 0 days, so the day test rejects it too.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  result = static_cast<double>(DayNumber(year, month, day) - kDaysFrom0001To1899_12_30);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int milliSecond, double& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliSecond < 0 ||
      milliSecond > 999)
    return false;
  // Example: 06:00 is 21600000 ms, a quarter of kMsPerDay, giving 0.25.
  result = ((hour * 3600000.0) + minute * 60000.0 + second * 1000.0 + milliSecond) / kMsPerDay;
  return true;
}

double EncodeDate(int year, int month, int day) {
  double result = 0;
  if (!TryEncodeDate(year, month, day, result))
    throw EVariantError("Invalid argument to date encode: " + std::to_string(year) + "-" + std::to_string(month) +
                        "-" + std::to_string(day));
  return result;
}

double EncodeTime(int hour, int minute, int second, int milliSecond) {
  double result = 0;
  if (!TryEncodeTime(hour, minute, second, milliSecond, result))
    throw EVariantError("Invalid argument to time encode");
  return result;
}

double EncodeDateTime(const DateTimeParts& p) {
  double date = EncodeDate(p.Year, p.Month, p.Day);
  double time = EncodeTime(p.Hour, p.Minute, p.Second, p.MilliSecond);
  // Subtracting keeps the fraction counting forwards: day -1 at 06:00 is -1.25, not -0.75.
  return date >= 0 ? date + time : date - time;
}

DateTimeParts DecodeDateTime(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 3000000.0) throw EVariantError("Invalid date value");
  double whole = std::trunc(value);
  // The fraction's magnitude is used, so -1.25 gives whole = -1 and ms = 21600000, which is 06:00
  // of day -1.
  int64_t ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  int64_t days = static_cast<int64_t>(whole);
  if (ms >= kMsPerDay) {  // rounding reached the next midnight, which is one day later for either sign
    ms -= kMsPerDay;
    ++days;
  }
  DateTimeParts p;
  FromDayNumber(days + kDaysFrom0001To1899_12_30, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.MilliSecond = static_cast<int>(ms % 1000);
  return p;
}

std::string DateToYMDStr(double value) {
  DateTimeParts p = DecodeDateTime(value);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", p.Year, p.Month, p.Day);
  return text;
}

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // tm counts years from 1900 and months from 0; nanoseconds are truncated to milliseconds.
  DateTimeParts p{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000)};
  return EncodeDateTime(p);
}
