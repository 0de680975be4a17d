#pragma once
// The two-way name table of an enumeration: value i is named Names[i]. Sets use the same table,
// element i being bit (1 << i).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EnumInfo {
 public:
  EnumInfo(std::string typeName, std::vector<std::string> names);

  const std::string& TypeName() const { return FTypeName; }
  const std::vector<std::string>& Names() const { return FNames; }
  int Count() const { return static_cast<int>(FNames.size()); }
  // The identifier of a value; out of range raises EPropertyError.
  const std::string& Name(int64_t value) const;
  // The value of an identifier, letter case ignored.
  std::optional<int64_t> Value(std::string_view name) const;

  // Sets as text: "[fsBold,fsItalic]".
  std::string SetToString(int64_t set) const;
  // Accepts "[a, b]", "a,b" or "" ; an unknown element raises EPropertyError.
  int64_t StringToSet(std::string_view text) const;

 private:
  std::string FTypeName;
  std::vector<std::string> FNames;
};

// False, True: the enumeration Boolean properties use.
const EnumInfo& BooleanEnum();
