/*
 * Translates integer property values to identifiers and back by a linear search of the pairs. A
 * value without an identifier falls back to decimal, or to eight hex digits in Hex8 style.
 */
#include "IdentMap.h"

#include <cstdio>

#include "PropInfo.h"
#include "Text.h"

IdentMap::IdentMap(std::string typeName, std::vector<std::pair<int64_t, std::string>> idents, NumberStyle style)
    : FTypeName(std::move(typeName)), FIdents(std::move(idents)), FStyle(style) {}

std::optional<std::string> IdentMap::ToIdent(int64_t value) const {
  // If several pairs share a value, the first one wins.
  for (const auto& [v, ident] : FIdents)
    if (v == value) return ident;
  return std::nullopt;
}

std::optional<int64_t> IdentMap::FromIdent(std::string_view ident) const {
  for (const auto& [v, name] : FIdents)
    if (SameText(name, ident)) return v;
  return std::nullopt;
}

std::string IdentMap::ToText(int64_t value) const {
  if (auto ident = ToIdent(value)) return *ident;
  if (FStyle == NumberStyle::Decimal) return std::to_string(value);
  char buffer[16];
  // Only the low 32 bits are written: -16777216 becomes "$FF000000".
  std::snprintf(buffer, sizeof buffer, "$%.8X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return buffer;
}

int64_t IdentMap::FromText(std::string_view text) const {
  if (auto value = FromIdent(Trim(text))) return *value;
  int64_t number = 0;
  if (!TryStrToInt64(text, number))
    throw EPropertyError("'" + std::string(text) + "' is not a valid " + FTypeName + " value");
  // Hex8 reads the low 32 bits as signed, so "$FF000000" comes back as -16777216, matching ToText.
  if (FStyle == NumberStyle::Hex8) return static_cast<int32_t>(static_cast<uint32_t>(number));
  return number;
}
