// libFuzzer entry for the INI file reader: any file gives a settings object; every section named
// in a header exists, and every key its section lists is found again by name.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "IniFile.h"
#include "Text.h"

namespace {

const std::string& InputFile() {
  static const std::string name =
      (std::filesystem::temp_directory_path() / ("kw-ini-fuzz-" + std::to_string(::getpid()) + ".ini")).string();
  return name;
}

void CheckSection(const IniFile& ini, std::string_view section) {
  if (!ini.SectionExists(section)) std::abort();
  for (const std::string& line : ini.ReadSectionValues(section)) {
    std::string key = Trim(std::string_view(line).substr(0, line.find('=')));
    if (key.empty()) continue;
    if (!ini.ValueExists(section, key)) std::abort();
    std::string value = ini.ReadString(section, key, "\x01");
    if (value == "\x01") std::abort();
    ini.ReadInteger(section, key, 0);
  }
}

}  // namespace

// Each input is written to one file of the run, removed when the run ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InputFile();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(InputFile(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ofstream(InputFile(), std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
  IniFile ini(InputFile());
  if (text.size() > 4096) return 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with('[')) continue;
    CheckSection(ini, Trim(std::string_view(line).substr(1, line.find(']') == std::string::npos ? line.npos : line.find(']') - 1)));
  }
  return 0;
}
