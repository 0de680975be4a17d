/*
 * RecordFile decides where a headless run records. Open either runs the shell's "open" verb or
 * appends the target as one line to that file, creating its folder first.
 */
#include "TDesktopOpener.h"

#include <cstdlib>
#include <fstream>

#include "FilePath.h"
#include "Shell.h"
#include "SystemInfo.h"

namespace {

// An empty variable counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

std::string TDesktopOpener::RecordFile() {
  // KW_RECORD_OPENED wins even when a desktop is present.
  if (IsSet("KW_RECORD_OPENED")) return std::getenv("KW_RECORD_OPENED");
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return {};
  return UserStateFolder() + "opened.txt";
}

bool TDesktopOpener::Open(const std::string& target) {
  std::string record = RecordFile();
  if (record.empty()) return RunShellVerb("open", target);
  ForceDirectories(ExtractFilePath(record));
  std::ofstream stream(record, std::ios::binary | std::ios::app);
  stream << target << "\n";
  stream.flush();
  // The stream's state after the flush reports whether both opening and writing succeeded.
  return static_cast<bool>(stream);
}
