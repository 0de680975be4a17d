// libFuzzer entry for the scrambled database passwords of the settings files: any text decodes to
// a password or to the error marker; a scrambled form is lower-case hexadecimal, and a printable
// ASCII password comes back from its scrambled form unchanged. Scrambling takes UTF-8 texts only.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "CodePage.h"
#include "Password.h"

namespace {

bool IsPrintableAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool IsLowerHex(std::string_view text) {
  if (text.size() % 2 != 0) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

// A failed decoding writes an alert file below the installation folder: give it one of its own,
// removed when the run ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("kw-password-fuzz-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  std::string registry = folder + "/registry.reg";
  std::ofstream(registry) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ClientPath\"=\"" << folder << "/\"\n";
  ::setenv("KW_REGISTRY_FILE", registry.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  DecodePassword(text);
  std::string scrambled;
  try {
    scrambled = EncodePassword(text);
  } catch (const ECodePageError&) {
    return 0;  // no UTF-8 text, or a character the code page lacks: no password to scramble
  }
  if (!IsLowerHex(scrambled)) std::abort();
  if (IsPrintableAscii(text) && text != EmptyPasswordMarker && DecodePassword(scrambled) != text) std::abort();
  return 0;
}
