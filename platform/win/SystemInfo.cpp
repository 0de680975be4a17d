/*
 * Answers questions about the system and the process from environment variables, POSIX calls and
 * /proc. Where these fail it gives a fixed or empty answer instead of raising. Code pages come
 * from the locale unless a variable forces them, and folders that are found end in "/".
 * ThisModuleFolder passes the address of a local object to ModuleFileName, which looks it up in
 * /proc/self/maps and then through dladdr.
 */
#include "SystemInfo.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "FilePath.h"
#include "Text.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string LocaleName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (std::string value = Env(name); !value.empty()) return value;
  return {};
}

std::string FolderOf(const std::string& fileName) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(fileName, ec);
  // weakly_canonical resolves the existing part of the path; on error the name is used as given.
  // Example: "/usr/lib/x.so" gives "/usr/lib/".
  if (ec) path = fileName;
  return IncludeTrailingSlash(path.parent_path().string());
}

// An object of this module with internal linkage: its address names the module this code is
// linked into, whatever other module carries a copy of the same code.
const char ModuleAnchor = 0;

}  // namespace

int SystemCodePage() {
  int64_t forced = 0;
  // A value that is not a number, or lies outside 1..65535, falls through to the locale.
  if (TryStrToInt64(Env("KW_SYSTEM_CODEPAGE"), forced) && forced > 0 && forced < 65536)
    return static_cast<int>(forced);
  std::string locale = LocaleName();
  // These are prefix tests, so "zh_CN.UTF-8" gives 936. A locale of "C", or none at all, gives
  // 437.
  for (const char* prefix : {"zh_CN", "zh_SG"})
    if (locale.starts_with(prefix)) return 936;
  for (const char* prefix : {"zh_TW", "zh_HK"})
    if (locale.starts_with(prefix)) return 950;
  return 437;
}

int AnsiCodePage() {
  const int systemCodePage = SystemCodePage();
  return systemCodePage == 437 ? 1252 : systemCodePage;
}

std::string CurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it sets no limit, and 16384 bytes are used then.
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
  // With no passwd entry for the effective user, $USER is the answer, which may be empty.
  return Env("USER");
}

std::string LocalComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The array starts zeroed and one byte is held back, so the last byte stays a terminator.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string TempFolder() {
  std::string folder = Env("TMPDIR");
  // A $TMPDIR that names no existing folder falls back to /tmp.
  if (folder.empty() || !DirectoryExists(folder)) folder = "/tmp";
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
  return IncludeTrailingSlash(ec ? folder : canonical.string());
}

std::string ProgramFolder() {
  std::error_code ec;
  // Without a readable /proc/self/exe link the answer is empty.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : FolderOf(exe.string());
}

std::string ModuleFileName(const void* address) {
  // The file mapped at the address, with its absolute path; the loader only knows the name a
  // module was started or loaded by, which may be relative to another working folder.
  std::ifstream maps("/proc/self/maps");
  const auto wanted = reinterpret_cast<uintptr_t>(address);
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    uintptr_t start = 0, end = 0;
    char dash = 0;
    std::string perms, offset, device, inode, path;
    // A line reads like "7f00-7f10 r-xp 0 08:01 123 /usr/lib/x.so", with start and end in hex.
    fields >> std::hex >> start >> dash >> end >> perms >> offset >> device >> inode >> std::ws;
    std::getline(fields, path);  // the rest of the line: a path may hold blanks
    // Mappings without a path starting with "/", such as [heap] or anonymous ones, are passed
    // over.
    if (wanted >= start && wanted < end && path.starts_with('/')) return path;
  }
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  return info.dli_fname;
}

std::string ThisModuleFolder() {
  std::string fileName = ModuleFileName(&ModuleAnchor);
  // When dladdr gives a relative or empty name, the executable's folder is used instead.
  if (!fileName.starts_with('/')) return ProgramFolder();
  return FolderOf(fileName);
}

std::string UserStateFolder() {
  std::string base = Env("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored, like an unset one.
  if (base.empty() || base.front() != '/') base = Env("HOME") + "/.local/state";
  return IncludeTrailingSlash(base) + "kwt/";
}

std::string OSVersionText() {
  utsname names{};
  if (uname(&names) != 0) return {};
  std::string_view release = names.release;
  std::string parts[3] = {"0", "0", "0"};
  for (std::string& part : parts) {
    size_t digits = 0;
    while (digits < release.size() && release[digits] >= '0' && release[digits] <= '9') ++digits;
    if (digits == 0) break;
    part = std::string(release.substr(0, digits));
    release.remove_prefix(digits);
    if (release.empty() || release.front() != '.') break;
    release.remove_prefix(1);
  }
  return parts[0] + "." + parts[1] + "." + parts[2];
}
