/*
 * Corrects and checks the periodic page's field texts. Integers are read with TryStrToInt64 after
 * trimming, and hourly intervals are checked by hand for digits and one point. Dates are read
 * through YMDStrToDate. A correction hands back the caller's untrimmed text when that text passes.
 */
#include "PeriodFieldCheck.h"

#include <algorithm>
#include <cstdint>

#include "DateText.h"
#include "EDateRuleError.h"
#include "PeriodSchedule.h"
#include "Text.h"

namespace {

bool IsNonZeroInteger(std::string_view text, int64_t& value) {
  // Zero counts as unreadable, so " 0 " fails. The trimmed text is parsed, so " 5 " passes.
  return TryStrToInt64(Trim(text), value) && value != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point and at least one digit.
bool IsDecimalText(std::string_view text) {
  size_t points = std::count(text.begin(), text.end(), '.');
  // Requiring more characters than points makes "." fail while "5." and ".5" pass. Signs and
  // exponents are refused.
  return points <= 1 && text.size() > points && std::all_of(text.begin(), text.end(), [](char c) {
           return IsDigit(c) || c == '.';
         });
}

double DecimalValue(std::string_view text) {
  std::string number(text);
  // Pads a bare point so that "5." reads as 5.0 and ".5" as 0.5. Callers pass only texts that
  // passed IsDecimalText, which are never empty, as front() and back() require.
  if (number.back() == '.') number += '0';
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0;
  return TryStrToFloat(number, value) ? value : 0;
}

}  // namespace

std::string CorrectCountText(std::string_view text) {
  int64_t value = 0;
  return IsNonZeroInteger(text, value) ? std::string(text) : "1";
}

std::string CorrectMonthDayText(std::string_view text) {
  int64_t value = 0;
  if (!IsNonZeroInteger(text, value)) return "1";
  return value >= 32 ? "31" : std::string(text);
}

std::string CorrectTimeText(std::string_view text) {
  int64_t value = 0;
  return IsNonZeroInteger(text, value) ? std::string(text) : "0";
}

int SpinValue(std::string_view text, int low, int high) {
  int64_t value = 0;
  if (!TryStrToInt64(Trim(text), value)) return low;
  // Clamping in 64 bits before narrowing turns "99999999999" with high 59 into 59.
  return static_cast<int>(std::clamp<int64_t>(value, low, high));
}

bool AcceptHourIntervalKey(std::string_view text, char key) {
  if (IsDigit(key) || key == '\b') return true;
  // The point is judged against the whole text, so an empty edit refuses ".", and "1.5" takes no
  // second point.
  return key == '.' && !text.empty() && text.find('.') == std::string_view::npos;
}

std::string CorrectHourIntervalText(std::string_view text) {
  std::string trimmed = Trim(text);
  return IsDecimalText(trimmed) && DecimalValue(trimmed) != 0 ? std::string(text) : "1";
}

double HourIntervalFromText(std::string_view text) {
  std::string trimmed = Trim(text);
  // Example: "0.5" gives 0.5, while "" and "1000000" both raise.
  double hours = IsDecimalText(trimmed) ? DecimalValue(trimmed) : 0;
  if (!(hours > 0 && hours <= TPeriodSpec::MaxHours))
    throw EDateRuleError("The hourly interval \"" + std::string(text) + "\" is not a number of hours above 0 and at most 999999");
  return hours;
}

std::string CheckEndDate(bool endsOnDate, std::string_view startDate, std::string_view endDate,
                         std::string_view endCaption, std::string_view labelCaption) {
  if (!endsOnDate) return {};
  double start = YMDStrToDate(startDate), end = YMDStrToDate(endDate);
  // An unreadable date reads as 0 and gives no message. An end on the start day passes.
  if (start == 0 || end == 0 || end >= start) return {};
  return "E;100082;" + std::string(endCaption) + ";" + std::string(labelCaption);
}
