#pragma once
// An opened key of the registry file: its values by name (letter case does not matter; the
// empty name is the key's default value, written "@" in the file).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct RegistryValue {
  enum class Kind { String, DWord };
  Kind Type = Kind::String;
  std::string Text;
  uint32_t Number = 0;
};

class RegistryKey {
 public:
  void SetValue(std::string_view name, RegistryValue value);
  bool ValueExists(std::string_view name) const;
  const RegistryValue* FindValue(std::string_view name) const;
  // The string value; empty when the value is missing or is no string.
  std::string ReadString(std::string_view name) const;
  // The DWORD value; nothing when the value is missing or is no DWORD.
  std::optional<uint32_t> ReadDWord(std::string_view name) const;

 private:
  std::map<std::string, RegistryValue> FValues;  // by upper-cased name
};
