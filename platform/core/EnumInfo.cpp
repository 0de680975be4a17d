/*
 * Converts enumeration values and sets between integers and identifier text. A value's number is
 * its index in the name list, and set element i is the bit at that index.
 */
#include "EnumInfo.h"

#include "PropInfo.h"
#include "Text.h"

EnumInfo::EnumInfo(std::string typeName, std::vector<std::string> names)
    : FTypeName(std::move(typeName)), FNames(std::move(names)) {}

const std::string& EnumInfo::Name(int64_t value) const {
  if (value < 0 || value >= Count())
    throw EPropertyError("Value " + std::to_string(value) + " is out of range for " + FTypeName);
  return FNames[static_cast<size_t>(value)];
}

std::optional<int64_t> EnumInfo::Value(std::string_view name) const {
  for (size_t i = 0; i < FNames.size(); ++i)
    if (SameText(FNames[i], name)) return static_cast<int64_t>(i);
  return std::nullopt;
}

std::string EnumInfo::SetToString(int64_t set) const {
  std::string text = "[";
  // Only the first Count bits are read and higher bits are ignored. For example, with names
  // {a,b,c}, set 5 (bits 0 and 2) gives "[a,c]".
  for (int i = 0; i < Count(); ++i) {
    if ((set & (int64_t{1} << i)) == 0) continue;
    if (text.size() > 1) text += ',';
    text += FNames[static_cast<size_t>(i)];
  }
  return text + "]";
}

int64_t EnumInfo::StringToSet(std::string_view text) const {
  std::string body = Trim(text);
  // Brackets are stripped only as a pair that starts with '['. A text without them is read as a
  // bare element list.
  if (!body.empty() && body.front() == '[') {
    if (body.back() != ']') throw EPropertyError("Invalid set value '" + body + "'");
    body = body.substr(1, body.size() - 2);
  }
  int64_t set = 0;
  size_t start = 0;
  // The <= lets the text after the last comma be read. An empty body yields one empty element,
  // which is skipped, so "" and "[]" both give 0. Empty elements between commas are skipped, and a
  // repeated element sets the same bit. For example, "[a, c]" gives 5.
  while (start <= body.size()) {
    size_t comma = body.find(',', start);
    if (comma == std::string::npos) comma = body.size();
    std::string element = Trim(std::string_view(body).substr(start, comma - start));
    if (!element.empty()) {
      auto value = Value(element);
      if (!value) throw EPropertyError("'" + element + "' is not an element of " + FTypeName);
      set |= int64_t{1} << *value;
    }
    start = comma + 1;
  }
  return set;
}

const EnumInfo& BooleanEnum() {
  // Built on first call. False is 0 and True is 1, matching the values Property stores for bool.
  static const EnumInfo info("Boolean", {"False", "True"});
  return info;
}
