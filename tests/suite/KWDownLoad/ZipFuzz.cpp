// libFuzzer program for the unpacking of downloaded archives: any bytes as an archive, unpacked
// into a fresh folder; nothing may be written outside it and nothing may crash.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "TZipExtractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "kwzipfuzz_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 0;
  try {
    TZipExtractor(data, size).ExtractTo(pattern + "/target");
  } catch (const EZipError&) {
  }
  std::error_code error;
  fs::remove_all(pattern, error);
  return 0;
}
