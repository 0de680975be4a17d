/*
 * Reads an INI file into memory once. The constructor hands the file's text to Parse, which builds
 * an ordered list of sections, each holding an ordered list of key/value entries. Every reader
 * goes through FindSection and FindEntry. These scan in order and return the first name that
 * SameText matches, so earlier sections and keys shadow later ones. ReadInteger and
 * ReadSectionValues build on the stored entries, the first through ReadString.
 */
#include "IniFile.h"

#include "FilePath.h"
#include "Text.h"

IniFile::IniFile(std::string fileName) : FFileName(std::move(fileName)) { Parse(ReadTextFile(FFileName)); }

void IniFile::Parse(std::string_view text) {
  Section* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // Without "]" the rest of the line is the name, so "[Main" opens section "Main".
      std::string name = Trim(std::string_view(line).substr(1, close == std::string::npos ? line.npos : close - 1));
      // A repeated section is ignored: the first one with the name is the one read.
      current = FindSection(name) ? nullptr : &FSections.emplace_back(Section{name, {}});
      continue;
    }
    // Lines before the first section are dropped, as are the lines of a repeated section, because
    // current is null for them.
    if (!current) continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      // A line without "=" becomes a key with an empty value, so ValueExists finds it.
      current->Entries.push_back({line, {}});
      continue;
    }
    current->Entries.push_back({Trim(std::string_view(line).substr(0, equals)),
                                Trim(std::string_view(line).substr(equals + 1))});
  }
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  std::string name = Trim(section);
  for (const Section& s : FSections)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

const IniFile::Entry* IniFile::FindEntry(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  std::string name = Trim(key);
  for (const Entry& e : s->Entries)
    if (SameText(e.Key, name)) return &e;
  return nullptr;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Entry* e = FindEntry(section, key);
  if (!e) return std::string(fallback);
  // One pair of matching quotes around a value is taken off, as the classic reader does.
  const std::string& value = e->Value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  std::string value = ReadString(section, key, "");
  // Both hex spellings reach StrToIntDef in the "$" form, e.g. "0x1F" becomes "$1F". A bare "0x"
  // is too short to be rewritten.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value = "$" + value.substr(2);
  return StrToIntDef(value, fallback);
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->Entries) lines.push_back(e.Key + "=" + e.Value);
  return lines;
}
