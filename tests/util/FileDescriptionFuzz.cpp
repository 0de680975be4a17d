// libFuzzer entry for the application server's description of a program file: any text gives a
// stamp and a folder ending in a separator (or none), and whatever the server says, the download
// lands in the temporary folder and unpacks into the local file's folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "KWDownLoadNewFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TFileDescription file = ReadFileDescription(text);
  const std::string& folder = file.ServerFolder;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':') std::abort();
  TDownLoadNames names = DownLoadNames(folder, "/opt/kwt/S_PKG/ZELR07S.so", "/tmp/");
  if (names.LocalZip != "/tmp/ZELR07S.so.zip" || names.TargetFolder != "/opt/kwt/S_PKG/") std::abort();
  if (!names.ServerFile.ends_with("zelr07s.so.zip")) std::abort();
  return 0;
}
