#pragma once
// Dates as the suite shows and stores them. A date is a day count (days since 30 December 1899);
// 0 means no date. Display types: 1 YYYY/MM/DD, 2 MM/DD/YYYY, 3 DD/MM/YYYY, 4 and 5 Minguo
// years (year - 1911, at least two or three digits) as YY/MM/DD and YYY/MM/DD; 0 and any other
// type show nothing. Dates are stored as "YYYYMMDD" texts (see DateToYMDStr of DateTime.h).

#include <string>
#include <string_view>

#include "Variant.h"

// The full date in the display type; only the separator's first character is used, an empty
// separator gives the compact layout. Empty for date 0 and types outside 1..5.
std::string DateToDisplayStr(int displayType, std::string_view separator, double date);
// Year and month only, in the display type's order.
std::string YearMonthToDisplayStr(int displayType, std::string_view separator, double date);
// Reads a text in the display type, split at the whole separator. A day beyond the month's end
// runs on into the next month; anything unreadable, or a date past 9999-12-31, gives 0.
double DisplayStrToDate(std::string_view text, int displayType, std::string_view separator);
// The date of an eight-character "YYYYMMDD" text, or 0.
double YMDStrToDate(std::string_view text);
// True for an empty text and for an existing date "YYYYMMDD" from 17530101 to 99991231.
bool IsValidYMDStr(std::string_view text);
// The date (a "YYYYMMDD" text or a date value) moved by n units: "D" days, "M" months (the day
// lowered to the month's last day where needed), "Y" years (a 29 February that the new year
// lacks, or a year outside 1..9999, leaves the date unchanged); the unit in any letter case.
// Empty for other inputs and units, a date of 0, or a day or month result outside the years 1..9999.
std::string IncYMDStr(const Variant& date, std::string_view unit, int n);
// Days in the month; 0 for a month outside 1..12.
int DaysOfMonth(int year, int month);
