/*
 * Decides whether the two sides of a range condition are in the wrong order, by the rule's value
 * type: texts and times compare as strings, numbers as 64-bit integers, floats as integer plus
 * fraction, and dates parsed in the rule's field order. Unreadable values read as zero; sides that
 * stand for not given block an exchange for texts, times and dates only.
 */
#include "RangeOrder.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "DateTime.h"
#include "Text.h"

namespace {

size_t CountOf(std::string_view text, std::string_view sign) {
  size_t count = 0;
  // Matches never overlap: each search starts after the previous match.
  for (size_t at = text.find(sign); at != std::string_view::npos; at = text.find(sign, at + sign.size())) ++count;
  return count;
}

// Gives one more part than there are separators, keeping empty parts: "2026/12/11" with "/" gives
// three.
std::vector<std::string> SplitAt(std::string_view text, std::string_view sign) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = text.find(sign); at != std::string_view::npos; at = text.find(sign, from)) {
    parts.emplace_back(text.substr(from, at - from));
    from = at + sign.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

// Year and month only: the text with the first day of the month supplied in the type's order.
std::string WithFirstDay(const std::string& text, TDateType type, std::string_view sign) {
  const std::string separator(sign);
  switch (type) {
    case dt_MMDDYYYY:
      // With "/", "12/2026" becomes "12/01/2026"; the day-first type gives "01/12/2026" and the
      // default "2026/12" gives "2026/12/01".
      return text.substr(0, 2) + separator + "01" + text.substr(std::min<size_t>(2, text.size()));
    case dt_DDMMYYYY:
      return "01" + separator + text;
    default:
      return text + separator + "01";
  }
}

bool ReadPart(const std::string& part, int& value) {
  int64_t number = 0;
  // Values outside the int range are refused, so the narrowing cast below cannot wrap.
  if (!TryStrToInt64(Trim(part), number) || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// A side that stands for "not given": the blank text of the mask, or the discard text.
bool IsUngiven(const TRangeRule& rule, std::string_view text) {
  // The blank text must match exactly, while the discard text is compared after trimming.
  return text == rule.BlankText || (rule.UseDiscard && Trim(text) == rule.Discard);
}

bool DatesNeedExchange(const TRangeRule& rule, std::string_view begin, std::string_view end) {
  if (!rule.AutoChangeDateSite || IsUngiven(rule, begin) || IsUngiven(rule, end)) return false;
  // With no date order the texts compare as strings.
  if (rule.DateType == dt_NoneCare) return begin > end;
  return ReadOrderDate(begin, rule.DateType, rule.DateSign, rule.BlankText) >
         ReadOrderDate(end, rule.DateType, rule.DateSign, rule.BlankText);
}

}  // namespace

double ReadOrderDate(std::string_view text, TDateType type, std::string_view sign, std::string_view blankText) {
  std::string trimmed = Trim(text);
  // Zero stands for blank or unreadable and sorts before any real date.
  if (trimmed.empty() || trimmed == Trim(blankText) || sign.empty() || type == dt_NoneCare) return 0;
  const size_t separators = CountOf(trimmed, sign);
  if (separators == 1) trimmed = WithFirstDay(trimmed, type, sign);
  // The separators count is taken before the day is added, so one separator still passes here.
  if (separators != 1 && separators != 2) return 0;
  const std::vector<std::string> parts = SplitAt(trimmed, sign);
  if (parts.size() != 3) return 0;
  int first = 0, second = 0, third = 0;
  if (!ReadPart(parts[0], first) || !ReadPart(parts[1], second) || !ReadPart(parts[2], third)) return 0;
  int year = first, month = second, day = third;
  switch (type) {
    case dt_MMDDYYYY:
      year = third, month = first, day = second;
      break;
    case dt_DDMMYYYY:
      year = third, month = second, day = first;
      break;
    case dt_YYMMDD:
    case dt_YYYMMDD:
      // These types add 1911 to the year read: "113/05/01" gives 2024-05-01.
      year = first + 1911;
      break;
    default:
      break;
  }
  double date = 0;
  // A date that does not exist, such as month 13, reads as zero.
  return TryEncodeDate(year, month, day, date) ? date : 0;
}

int64_t ReadOrderInteger(std::string_view text) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : 0;
}

// "-3.25" reads whole "-3" and fraction 0.25, giving -3.25; the sign comes from the text because
// "-0.5" has integer part 0. A fraction with non-digits is dropped: "1.5x" reads 1.
double ReadOrderFloat(std::string_view text) {
  const std::string trimmed = Trim(text);
  const size_t point = trimmed.find('.');
  const std::string whole = Trim(trimmed.substr(0, point));
  const int64_t integer = ReadOrderInteger(whole);
  double fraction = 0;
  if (point != std::string::npos) {
    const std::string digits = Trim(trimmed.substr(point + 1));
    const bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    if (allDigits) {
      const std::string number = "0." + digits;
      std::from_chars(number.data(), number.data() + number.size(), fraction);
    }
  }
  const bool negative = !whole.empty() && whole.front() == '-';
  const double magnitude = std::fabs(static_cast<double>(integer)) + fraction;
  return negative ? -magnitude : magnitude;
}

bool RangeNeedsExchange(const TRangeRule& rule, std::string_view begin, std::string_view end) {
  // An empty side never causes an exchange, whatever the type.
  if (begin.empty() || end.empty()) return false;
  switch (rule.ValueType) {
    case vt_String:
    case vt_Time:
      return !IsUngiven(rule, begin) && !IsUngiven(rule, end) && begin > end;
    case vt_Number:
      // Numbers and floats do not consult the blank or discard text; an unreadable side reads as
      // zero.
      return ReadOrderInteger(begin) > ReadOrderInteger(end);
    case vt_Date:
      return DatesNeedExchange(rule, begin, end);
    case vt_Float:
      return ReadOrderFloat(begin) > ReadOrderFloat(end);
    case vt_OtherMask:
      return false;
  }
  return false;
}
