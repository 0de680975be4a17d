// libFuzzer program for the reading of typed range texts: any bytes as the two sides, the date
// separator, the blank text and the discard text, under every value and date type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RangeOrder.h"

namespace {

std::vector<std::string> Fields(std::string_view data, size_t count) {
  std::vector<std::string> fields;
  while (fields.size() + 1 < count) {
    const size_t end = data.find('\n');
    if (end == std::string_view::npos) break;
    fields.emplace_back(data.substr(0, end));
    data.remove_prefix(end + 1);
  }
  fields.emplace_back(data);
  fields.resize(count);
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  TRangeRule rule;
  rule.ValueType = static_cast<TValueType>(data[0] % 6);
  rule.DateType = static_cast<TDateType>(data[1] % 6);
  rule.AutoChangeDateSite = (data[2] & 1) != 0;
  rule.UseDiscard = (data[2] & 2) != 0;
  const std::vector<std::string> fields =
      Fields(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3), 5);
  rule.DateSign = fields[0];
  rule.BlankText = fields[1];
  rule.Discard = fields[2];
  RangeNeedsExchange(rule, fields[3], fields[4]);
  ReadOrderDate(fields[3], rule.DateType, rule.DateSign, rule.BlankText);
  ReadOrderFloat(fields[4]);
  return 0;
}
