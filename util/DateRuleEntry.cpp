/*
 * Converts date-rule entries to and from their character-3 field text, packs them into the counted
 * array a periodic job carries, and applies them to a run's option values or to dates saved in a
 * scheme. Decoding splits the text with SplitFields and reads each rule field by field with range
 * checks, raising EDateRuleError at the first bad field. WithOptionPositions gives entries the
 * position that ApplyDynamicDates needs; ApplyDynamicDates then replaces the value at that
 * position with the rule applied to the run day, keeping the old value's string kind.
 */
#include "DateRuleEntry.h"

#include <cstdint>

#include "DateText.h"
#include "FieldText.h"
#include "Text.h"

namespace {

const std::string FieldSeparator = "\x03";
constexpr int RuleFieldCount = 5;
// Single: kind, name, five rule fields, marker = 8. Range: kind, name, ten rule fields, marker =
// 13.
constexpr int SingleFieldCount = 8;   // without the position
constexpr int RangeFieldCount = 13;

int ReadNumber(std::string_view text, int low, int high, const char* what) {
  // Parsed as 64-bit so that text beyond the int range is still compared with the bounds before
  // narrowing.
  int64_t value = 0;
  if (!TryStrToInt64(text, value) || value < low || value > high)
    throw EDateRuleError(std::string("Date rule entry: ") + what + " \"" + std::string(text) + "\" is not a number from " +
                         std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(value);
}

bool ReadFlag(std::string_view text) {
  if (text == "Y") return true;
  if (text == "N") return false;
  throw EDateRuleError("Date rule entry: \"" + std::string(text) + "\" is neither Y nor N");
}

// The rule whose five fields begin at field `first`.
TDateRule ReadRule(const std::vector<std::string>& fields, size_t first) {
  TDateRule rule;
  rule.Follows = ReadFlag(fields[first]);
  rule.Count = ReadNumber(fields[first + 1], TDateRule::MinCount, TDateRule::MaxCount, "count");
  // The ranges 0..1 and 0..2 match the enumerators, so the casts always give a declared value.
  rule.Unit = static_cast<TDateRuleUnit>(ReadNumber(fields[first + 2], 0, 1, "unit"));
  rule.Mode = static_cast<TDateRuleMode>(ReadNumber(fields[first + 3], 0, 2, "mode"));
  rule.Days = ReadNumber(fields[first + 4], TDateRule::MinDays, TDateRule::MaxDays, "days");
  return rule;
}

void WriteRule(std::string& text, const TDateRule& rule) {
  // Each of the five fields is followed by a separator, so the next rule or the marker follows
  // directly.
  text += (rule.Follows ? "Y" : "N") + FieldSeparator + std::to_string(rule.Count) + FieldSeparator +
          std::to_string(static_cast<int>(rule.Unit)) + FieldSeparator + std::to_string(static_cast<int>(rule.Mode)) +
          FieldSeparator + std::to_string(rule.Days) + FieldSeparator;
}

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  std::string rest(text);
  while (!rest.empty()) fields.push_back(CutFieldStr(rest, FieldSeparator));
  // The cutting loop stops once the rest is empty and so loses a trailing empty field; this
  // restores it. "a#3" gives "a" and "", matching FieldCount's two fields.
  if (!text.empty() && text.substr(text.size() - 1) == FieldSeparator) fields.emplace_back();
  return fields;
}

// A date text of the same string kind as the value it replaces.
Variant DateValueLike(const Variant& old, const std::string& date) {
  const Variant& value = old.Deref();
  // An 8-bit value gets an 8-bit date in the same code page; any other kind gets a plain string
  // variant.
  if (value.IsAnsiString()) return Variant::Ansi(date, value.AsAnsi().CodePage);
  return Variant(date);
}

std::string RuleBase(const TDateRuleEntry& entry, std::string_view runDay) {
  // Year-month entries shift the run day's "YYYYMM" part, so their results are year-months too.
  return std::string(entry.YearMonth ? runDay.substr(0, 6) : runDay);
}

std::string ShiftedOrEmpty(const TDateRule& rule, std::string_view date) {
  // A whitespace-only date counts as empty; a non-empty date is passed on untrimmed.
  std::string trimmed = Trim(date);
  return trimmed.empty() ? std::string() : ApplyDateRule(rule, date);
}

// A rule that follows the run day needs a readable one.
void CheckRunDay(const std::vector<TDateRuleEntry>& entries, std::string_view runDay) {
  for (const TDateRuleEntry& entry : entries) {
    // Entries that follow nothing never need a run day. The first entry that does triggers the
    // check, and the function returns after it because the check is the same for all entries.
    if (!entry.Begin.Follows && !(entry.IsRange && entry.End.Follows)) continue;
    if (runDay.empty()) throw EDateRuleError("The date condition " + entry.Name + " follows a run day, but there is none");
    if (YMDStrToDate(runDay) == 0) throw EDateRuleError("Unreadable run day \"" + std::string(runDay) + "\"");
    return;
  }
}

}  // namespace

TDateRuleEntry NewDateRuleEntry(std::string_view name, bool isRange, bool yearMonth) {
  TDateRuleEntry entry;
  entry.IsRange = isRange;
  entry.Name = std::string(name);
  entry.YearMonth = yearMonth;
  return entry;
}

std::string EncodeDateRuleEntry(const TDateRuleEntry& entry) {
  if (entry.Name.empty() || entry.Name.find(FieldSeparator) != std::string::npos)
    throw EDateRuleError("A date rule entry needs a condition name without character 3");
  // Kind "0" marks a range and "1" a single date, the same test DecodeDateRuleEntry makes.
  std::string text = (entry.IsRange ? "0" : "1") + FieldSeparator + entry.Name + FieldSeparator;
  WriteRule(text, entry.Begin);
  if (entry.IsRange) WriteRule(text, entry.End);
  text += entry.YearMonth ? "M" : "D";
  // The position is written only when set, so editor copies end at the marker.
  if (entry.Position > 0) text += FieldSeparator + std::to_string(entry.Position);
  return text;
}

TDateRuleEntry DecodeDateRuleEntry(std::string_view text) {
  std::vector<std::string> fields = SplitFields(text);
  if (fields.empty() || (fields[0] != "0" && fields[0] != "1"))
    throw EDateRuleError("Date rule entry of an unknown kind: \"" + std::string(text) + "\"");
  TDateRuleEntry entry;
  entry.IsRange = fields[0] == "0";
  const size_t count = entry.IsRange ? RangeFieldCount : SingleFieldCount;
  if (fields.size() < count) throw EDateRuleError("Date rule entry with too few fields: \"" + std::string(text) + "\"");
  entry.Name = fields[1];
  if (entry.Name.empty()) throw EDateRuleError("Date rule entry without a condition name");
  entry.Begin = ReadRule(fields, 2);
  if (entry.IsRange) entry.End = ReadRule(fields, 2 + RuleFieldCount);
  // The marker is always the last counted field, whichever kind the entry is.
  const std::string& marker = fields[count - 1];
  if (marker != "D" && marker != "M") throw EDateRuleError("Date rule entry with the marker \"" + marker + "\"");
  entry.YearMonth = marker == "M";
  // Only the field right after the marker is read; anything past it is ignored.
  if (fields.size() > count) entry.Position = ReadNumber(fields[count], 1, INT32_MAX, "option position");
  return entry;
}

std::vector<TDateRuleEntry> WithOptionPositions(std::vector<TDateRuleEntry> entries, const Variant& captions) {
  const Variant& descriptors = captions.Deref();
  if (!descriptors.IsArray()) throw EDateRuleError("The option captions are not an array");
  for (TDateRuleEntry& entry : entries) {
    entry.Position = 0;
    // The loop condition stops at the first matching descriptor. Element 1 of a descriptor is the
    // component name, and the position stored is the captions array's own index j.
    for (int j = descriptors.LowBound(); j <= descriptors.HighBound() && entry.Position == 0; ++j) {
      const Variant& descriptor = descriptors[j].Deref();
      if (descriptor.IsArray() && descriptor.HighBound() >= 1 && descriptor[1].Deref().IsString() &&
          descriptor[1].ToString() == entry.Name)
        entry.Position = j;
    }
    if (entry.Position == 0) throw EDateRuleError("The date condition " + entry.Name + " is not among the options");
  }
  return entries;
}

Variant EncodeDynamicDates(const std::vector<TDateRuleEntry>& entries) {
  const int count = static_cast<int>(entries.size());
  // Element 0 holds the count, so an empty list gives the one-element array [0].
  Variant dates = Variant::Array(0, count);
  dates[0] = Variant(count);
  for (int i = 0; i < count; ++i) dates[i + 1] = Variant(EncodeDateRuleEntry(entries[i]));
  return dates;
}

std::vector<TDateRuleEntry> DecodeDynamicDates(const Variant& dates) {
  const Variant& array = dates.Deref();
  if (!array.IsArray() || array.DimCount() != 1 || array.LowBound() != 0 || array.HighBound() < 0)
    throw EDateRuleError("The dynamic dates are not an array [0..count]");
  const Variant& countValue = array[0].Deref();
  // The count must equal the high bound, i.e. the number of entry texts after element 0.
  if (!countValue.IsNumeric() || countValue.ToInt64() != array.HighBound())
    throw EDateRuleError("The dynamic dates' count does not match their number");
  std::vector<TDateRuleEntry> entries;
  for (int i = 1; i <= array.HighBound(); ++i) {
    if (!array[i].Deref().IsString()) throw EDateRuleError("A dynamic date entry is not a text");
    entries.push_back(DecodeDateRuleEntry(array[i].ToString()));
  }
  return entries;
}

Variant ApplyDynamicDates(const Variant& values, const std::vector<TDateRuleEntry>& entries, std::string_view runDay) {
  Variant result = values.Deref();
  if (!result.IsArray()) throw EDateRuleError("The option values are not an array");
  // A missing or unreadable run day raises before any value is replaced.
  CheckRunDay(entries, runDay);
  for (const TDateRuleEntry& entry : entries) {
    const int p = entry.Position;
    // Position 0 means "none" and is rejected even when the values array starts at 0.
    if (p < result.LowBound() || p > result.HighBound() || p == 0)
      throw EDateRuleError("The date condition " + entry.Name + " has no place among the option values");
    const std::string base = RuleBase(entry, runDay);
    if (!entry.IsRange) {
      // A single entry that does not follow keeps its value as it is.
      if (entry.Begin.Follows) result[p] = DateValueLike(result[p], ApplyDateRule(entry.Begin, base));
      continue;
    }
    Variant& range = result[p].Deref();
    // A range value must be an array that reaches both index 1 (begin) and index 2 (end).
    if (!range.IsArray() || range.LowBound() > 1 || range.HighBound() < 2)
      throw EDateRuleError("The value of the range condition " + entry.Name + " is not a range");
    if (entry.Begin.Follows) range[1] = DateValueLike(range[1], ApplyDateRule(entry.Begin, base));
    if (entry.End.Follows) range[2] = DateValueLike(range[2], ApplyDateRule(entry.End, base));
  }
  return result;
}

std::string SchemeDateValue(const TDateRuleEntry& entry, std::string_view date) {
  return ShiftedOrEmpty(entry.Begin, date);
}

std::string SchemeRangeValue(const TDateRuleEntry& entry, std::string_view begin, std::string_view end) {
  // Both sides empty still give the separator alone, so the two sides stay distinguishable.
  return ShiftedOrEmpty(entry.Begin, begin) + FieldSeparator + ShiftedOrEmpty(entry.End, end);
}
