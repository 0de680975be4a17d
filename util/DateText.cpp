/*
 * Converts between day-count dates and display texts or "YYYYMMDD" texts, and moves dates by days,
 * months or years. Output and input share display types 1..5, where types 4 and 5 subtract or add
 * MinguoOffset. Parsing reads three positive numbers in the type's order and builds the date as
 * the first of the month plus the day count. IncYMDStr accepts either a text or a date value and
 * keeps its results within the years 1..9999.
 */
#include "DateText.h"

#include <algorithm>
#include <cmath>

#include "DateTime.h"
#include "FieldText.h"
#include "Format.h"
#include "Text.h"
#include "Utf8Text.h"

namespace {

constexpr int MinguoOffset = 1911;
constexpr int LastYear = 9999;

bool IsDisplayType(int displayType) { return displayType >= 1 && displayType <= 5; }

// The date of an eight-character "YYYYMMDD" text; false when the text names no existing date.
bool TryDecodeYMD(std::string_view text, double& date) {
  // Non-numeric parts become 0, which TryEncodeDate rejects as a month or day.
  return text.size() == 8 && TryEncodeDate(StrToIntDef(text.substr(0, 4), 0), StrToIntDef(text.substr(4, 2), 0),
                                           StrToIntDef(text.substr(6, 2), 0), date);
}

}  // namespace

std::string DateToDisplayStr(int displayType, std::string_view separator, double date) {
  if (date == 0 || !IsDisplayType(displayType)) return {};
  DateTimeParts d = DecodeDateTime(date);
  Variant s = FirstCharacter(separator);
  switch (displayType) {
    case 1: return Format("%.4d%s%.2d%s%.2d", {d.Year, s, d.Month, s, d.Day});
    case 2: return Format("%.2d%s%.2d%s%.4d", {d.Month, s, d.Day, s, d.Year});
    case 3: return Format("%.2d%s%.2d%s%.4d", {d.Day, s, d.Month, s, d.Year});
    // Types 4 and 5 differ only in minimum width: 1990 gives "79" under type 4 and "079" under
    // type 5, while 2024 gives "113" under both.
    case 4: return Format("%.2d%s%.2d%s%.2d", {d.Year - MinguoOffset, s, d.Month, s, d.Day});
    default: return Format("%.3d%s%.2d%s%.2d", {d.Year - MinguoOffset, s, d.Month, s, d.Day});
  }
}

std::string YearMonthToDisplayStr(int displayType, std::string_view separator, double date) {
  if (date == 0 || !IsDisplayType(displayType)) return {};
  DateTimeParts d = DecodeDateTime(date);
  Variant s = FirstCharacter(separator);
  switch (displayType) {
    case 1: return Format("%.4d%s%.2d", {d.Year, s, d.Month});
    case 2:
    // Without the day, types 2 and 3 have the same order.
    case 3: return Format("%.2d%s%.4d", {d.Month, s, d.Year});
    case 4: return Format("%.2d%s%.2d", {d.Year - MinguoOffset, s, d.Month});
    default: return Format("%.3d%s%.2d", {d.Year - MinguoOffset, s, d.Month});
  }
}

double DisplayStrToDate(std::string_view text, int displayType, std::string_view separator) {
  if (Trim(text).empty() || !IsDisplayType(displayType)) return 0;
  std::string rest(text);
  int64_t fields[3] = {};
  for (int64_t& field : fields) {
    // All three fields must be positive integers. A missing separator empties the later fields and
    // so fails, and an empty separator makes the whole text the first field.
    if (!TryStrToInt64(Trim(CutFieldStr(rest, separator)), field) || field <= 0) return 0;
  }
  int64_t year = 0, month = 0, day = 0;
  switch (displayType) {
    case 1: year = fields[0], month = fields[1], day = fields[2]; break;
    case 2: month = fields[0], day = fields[1], year = fields[2]; break;
    case 3: day = fields[0], month = fields[1], year = fields[2]; break;
    default:
      if (fields[0] > LastYear) return 0;  // too late a year in any case; keeps the sum in range
      year = fields[0] + MinguoOffset, month = fields[1], day = fields[2];
      break;
  }
  // The day may be any count: it runs on from the first of the month, as far as the last date.
  double first = 0;
  if (year > LastYear || month > 12 || !TryEncodeDate(static_cast<int>(year), static_cast<int>(month), 1, first))
    return 0;
  const double lastDate = EncodeDate(LastYear, 12, 31);
  // Example: type 4 "113/02/30" gives year 2024, month 2, day 30; 1 February plus 29 days is 1
  // March 2024. The check keeps day - 1 within the distance to 9999-12-31.
  if (day - 1 > static_cast<int64_t>(lastDate - first)) return 0;
  return first + static_cast<double>(day - 1);
}

double YMDStrToDate(std::string_view text) {
  double date = 0;
  return TryDecodeYMD(text, date) ? date : 0;
}

bool IsValidYMDStr(std::string_view text) {
  if (text.empty()) return true;
  double date = 0;  // day number 0 (30 December 1899) is a valid date here
  // Plain text comparison orders dates here because each side has exactly eight digits.
  return TryDecodeYMD(text, date) && text >= "17530101" && text <= "99991231";
}

std::string IncYMDStr(const Variant& date, std::string_view unit, int n) {
  const Variant& value = date.Deref();
  double start = 0;
  if (value.IsString())
    start = YMDStrToDate(value.ToString());
  else if (value.VType() == varDate)
    start = value.ToDate();
  // Unreadable text, other variant types and day 0 all stop here with an empty answer.
  if (start == 0) return {};

  std::string u = UpperCase(unit);
  if (u == "D") {
    // trunc drops any time of day before the days are added.
    double result = std::trunc(start) + n;
    double lowest = 0, highest = 0;
    TryEncodeDate(1, 1, 1, lowest);
    TryEncodeDate(LastYear, 12, 31, highest);
    return result >= lowest && result <= highest ? DateToYMDStr(result) : std::string();
  }
  DateTimeParts d = DecodeDateTime(start);
  if (u == "M") {
    // Months are counted from year 0: January 2024 minus one month is 24288, which divides to
    // month 0, read as December of the previous year (2023).
    int64_t months = int64_t{d.Year} * 12 + d.Month + n;
    int64_t year = months / 12;
    int month = static_cast<int>(months % 12);
    if (month == 0) {
      month = 12;
      --year;
    }
    if (year < 1 || year > LastYear) return {};
    // Example: 31 January plus one month is clamped to 29 February 2024.
    int day = std::min(d.Day, DaysInMonth(static_cast<int>(year), month));
    return DateToYMDStr(EncodeDate(static_cast<int>(year), month, day));
  }
  if (u == "Y") {
    int64_t year = int64_t{d.Year} + n;
    double moved = 0;
    // TryEncodeDate fails for 29 February in a non-leap year, and the date is then returned
    // unchanged.
    if (year < 1 || year > LastYear || !TryEncodeDate(static_cast<int>(year), d.Month, d.Day, moved))
      return DateToYMDStr(start);
    return DateToYMDStr(moved);
  }
  return {};
}

int DaysOfMonth(int year, int month) { return DaysInMonth(year, month); }
