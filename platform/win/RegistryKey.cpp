/*
 * Keeps a key's values in a map under upper-cased names. This makes SetValue and FindValue agree
 * whatever the letter case, and a later SetValue of the same name replaces the earlier value. The
 * typed readers also check the value's kind, answering empty or nothing when it differs.
 */
#include "RegistryKey.h"

#include "Text.h"

void RegistryKey::SetValue(std::string_view name, RegistryValue value) {
  FValues[UpperCase(name)] = std::move(value);
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
  auto it = FValues.find(UpperCase(name));
  return it == FValues.end() ? nullptr : &it->second;
}

bool RegistryKey::ValueExists(std::string_view name) const { return FindValue(name) != nullptr; }

std::string RegistryKey::ReadString(std::string_view name) const {
  const RegistryValue* value = FindValue(name);
  return value && value->Type == RegistryValue::Kind::String ? value->Text : std::string();
}

std::optional<uint32_t> RegistryKey::ReadDWord(std::string_view name) const {
  const RegistryValue* value = FindValue(name);
  if (!value || value->Type != RegistryValue::Kind::DWord) return std::nullopt;
  return value->Number;
}
