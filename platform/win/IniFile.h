#pragma once
// Read-only INI file with the classic semantics: section and key names match without regard to
// letter case, the first occurrence of a section or key wins, names and values are trimmed,
// lines starting with ";" are comments, ReadString takes one pair of surrounding quotes off. The file is read once, when the object is made; a
// missing or unreadable file behaves as an empty one, so every key takes its default.
// The text is UTF-8; a UTF-8 byte-order mark is skipped.

#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  explicit IniFile(std::string fileName);

  const std::string& FileName() const { return FFileName; }
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Decimal, "$" hex or "0x" hex; the fallback when the value is missing or no integer.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // The section's lines as "key=value", in file order (a line without "=" is a key with no value).
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

 private:
  struct Entry {
    std::string Key;
    std::string Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
  };

  void Parse(std::string_view text);
  const Section* FindSection(std::string_view section) const;
  const Entry* FindEntry(std::string_view section, std::string_view key) const;

  std::string FFileName;
  std::vector<Section> FSections;
};
