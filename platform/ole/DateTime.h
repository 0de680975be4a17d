#pragma once
// Date-time values as automation holds them: days since 30 December 1899, the fraction being the
// time of day. For dates before that day the whole part is negative and the fraction still
// counts forwards from midnight (-1.25 is 29 December 1899, 06:00).

#include <cstdint>
#include <string>

struct DateTimeParts {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
// False when the date does not exist (year 1..9999).
bool TryEncodeDate(int year, int month, int day, double& result);
bool TryEncodeTime(int hour, int minute, int second, int milliSecond, double& result);
// Raise EVariantError for a date or time that does not exist.
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int milliSecond);
double EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(double value);
// The day of the value as the eight digits "YYYYMMDD", the form in which dates are stored and
// job identifiers begin.
std::string DateToYMDStr(double value);
// The local date and time now.
double Now();
