// libFuzzer entry for the settings files of the client and the server installation: any file
// gives settings (or a message code), and every work folder ends in "/".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"

namespace {

std::string& InstallFolder() {
  static std::string folder;
  return folder;
}

void CheckWorkFolders(const TOrvaneIni& settings) {
  for (const std::string& path : settings.WorkDLLPaths())
    if (path.empty() || path.back() != '/') std::abort();
}

}  // namespace

// One installation folder, named by a registry file of its own, holds both settings files; it is
// removed when the run ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallFolder() = (std::filesystem::temp_directory_path() / ("kw-settings-fuzz-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(InstallFolder());
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(InstallFolder(), ignored);
  });
  std::string registry = InstallFolder() + "/registry.reg";
  std::ofstream(registry) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\KWT\\Orvane]\n\"ClientPath\"=\""
                          << InstallFolder() << "\"\n\"ServerPath\"=\"" << InstallFolder() << "\"\n";
  ::setenv("KW_REGISTRY_FILE", registry.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"/OrvaneC.ini", "/OrvaneS.ini"})
    std::ofstream(InstallFolder() + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TOrvaneIniC client;
  if (client.ErrorCode().empty()) CheckWorkFolders(client);
  TOrvaneIniS server;
  if (server.ErrorCode().empty()) CheckWorkFolders(server);
  return 0;
}
