// libFuzzer entry for reading a date rule entry: any text must give an entry or raise
// EDateRuleError; an entry read writes itself out as a text that reads back the same, and its
// rules give a real date or raise.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DateRuleEntry.h"
#include "DateText.h"

namespace {

void CheckRule(const TDateRule& rule, std::string_view base) {
  try {
    std::string date = ApplyDateRule(rule, base);
    if (!rule.Follows || rule.IsIdentity()) return;
    if (date.size() == 8 ? YMDStrToDate(date) == 0 : date.size() != 6) std::abort();
  } catch (const EDateRuleError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TDateRuleEntry entry;
  try {
    entry = DecodeDateRuleEntry(text);
  } catch (const EDateRuleError&) {
    return 0;
  }
  if (!(DecodeDateRuleEntry(EncodeDateRuleEntry(entry)) == entry)) std::abort();
  for (std::string_view base : {"20240115", "00010101", "99991231", "202401"}) {
    CheckRule(entry.Begin, base);
    CheckRule(entry.End, base);
  }
  return 0;
}
