#pragma once
// The rule entry of one date condition, as the date-rule editors keep it and as a periodic job
// carries it: fields joined by character 3.
//   range entry:  "0", name, begin rule (Y/N, count, unit, mode, days), end rule (the same),
//                 marker "D" (day date) or "M" (year-month) [, option position]
//   single entry: "1", name, rule (Y/N, count, unit, mode, days), marker [, option position]
// The option position (1-based, in the option arrays of the job) is present only in the copy
// sent with a job. Malformed entries raise EDateRuleError.

#include <string>
#include <string_view>
#include <vector>

#include "DateRule.h"
#include "Variant.h"

struct TDateRuleEntry {
  bool IsRange = false;
  std::string Name;    // component name of the condition
  TDateRule Begin;     // the begin of a range; the date of a single entry
  TDateRule End;       // the end of a range; unused for a single entry
  bool YearMonth = false;
  int Position = 0;    // 0: none

  bool operator==(const TDateRuleEntry&) const = default;
};

// A fresh entry: rules that do not follow the base, counts 0, unit week, mode plus/minus.
TDateRuleEntry NewDateRuleEntry(std::string_view name, bool isRange, bool yearMonth);

// Raises for an empty name or one holding character 3, which would shift the fields.
std::string EncodeDateRuleEntry(const TDateRuleEntry& entry);
// Reads an entry. Fields beyond the position (an entry submitted more than once) are ignored.
TDateRuleEntry DecodeDateRuleEntry(std::string_view text);

// The entries with the option position of their condition: the first descriptor of the option
// captions (descriptor = [caption, component name]) naming it. Raises for a condition that has
// no descriptor.
std::vector<TDateRuleEntry> WithOptionPositions(std::vector<TDateRuleEntry> entries, const Variant& captions);

// The dynamic-date array of a periodic job: [0..count], element 0 the count (integer), then the
// entries as texts.
Variant EncodeDynamicDates(const std::vector<TDateRuleEntry>& entries);
std::vector<TDateRuleEntry> DecodeDynamicDates(const Variant& dates);

// The option values of a run on `runDay` ("YYYYMMDD"): every date the rules follow is replaced
// by its rule applied to the run day (to its year-month for "M" entries); values the rules do
// not follow are kept. The run day of the every-N-hours style, which has no first run date, is
// the day of the run moment. Raises when an entry has no position or its value is not of its kind,
// when the run day is empty while a rule follows it, and when a rule leaves the years 1..9999.
Variant ApplyDynamicDates(const Variant& values, const std::vector<TDateRuleEntry>& entries,
                          std::string_view runDay);

// The value a saved scheme keeps for a single date condition holding `date` ("YYYYMMDD", or
// empty): the entry's rule applied to that date. An empty date stays empty.
std::string SchemeDateValue(const TDateRuleEntry& entry, std::string_view date);
// The same for a range condition: begin #3 end, each side shifted by its rule unless empty.
std::string SchemeRangeValue(const TDateRuleEntry& entry, std::string_view begin, std::string_view end);
