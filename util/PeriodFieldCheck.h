#pragma once
// The checks of the periodic page's fields, without the page: each answers the corrected text,
// whether a key may be typed, or the message code to show (empty when there is nothing to say).

#include <string>
#include <string_view>

// Counts of days, weeks, months and runs: a text that is not a non-zero integer becomes "1".
std::string CorrectCountText(std::string_view text);
// The day of the month: not a non-zero integer gives "1", 32 or more gives "31".
std::string CorrectMonthDayText(std::string_view text);
// Hour and minute of the run time: a text that is not a non-zero integer becomes "0".
std::string CorrectTimeText(std::string_view text);
// The value a spin edit takes from its text: the number clamped to low..high, an unreadable
// text giving low.
int SpinValue(std::string_view text, int low, int high);

// Whether the hourly interval edit holding `text` takes the key: digits, backspace, and one
// decimal point after at least one digit.
bool AcceptHourIntervalKey(std::string_view text, char key);
// The hourly interval on leaving its edit: a text whose number is 0 (unreadable counts as 0)
// becomes "1".
std::string CorrectHourIntervalText(std::string_view text);
// The hours of the interval text: digits with at most one decimal point, above 0 and at most
// 999999. Raises EDateRuleError otherwise (an empty text included).
double HourIntervalFromText(std::string_view text);

// The end date check when the cycle ends on a date: "E;100082;<end caption>;<label caption>"
// when the end lies before the start, both given as "YYYYMMDD". Dates are compared as dates
// whatever the display type; an unreadable date is left to the date field's own check.
std::string CheckEndDate(bool endsOnDate, std::string_view startDate, std::string_view endDate,
                         std::string_view endCaption, std::string_view labelCaption);
