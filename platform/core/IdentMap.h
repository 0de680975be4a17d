#pragma once
// Identifiers for some values of an integer property (clRed for a colour, crHandPoint for a
// cursor); other values are written as numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IdentMap {
 public:
  enum class NumberStyle { Decimal, Hex8 };  // how a value without identifier is written

  IdentMap(std::string typeName, std::vector<std::pair<int64_t, std::string>> idents,
           NumberStyle style = NumberStyle::Decimal);

  const std::string& TypeName() const { return FTypeName; }
  const std::vector<std::pair<int64_t, std::string>>& Idents() const { return FIdents; }
  std::optional<std::string> ToIdent(int64_t value) const;
  std::optional<int64_t> FromIdent(std::string_view ident) const;  // letter case ignored
  // Identifier when there is one, else the number ("$00FF8000" for colours).
  std::string ToText(int64_t value) const;
  // Identifier or number ("$" hex allowed); anything else raises EPropertyError.
  int64_t FromText(std::string_view text) const;

 private:
  std::string FTypeName;
  std::vector<std::pair<int64_t, std::string>> FIdents;
  NumberStyle FStyle;
};
