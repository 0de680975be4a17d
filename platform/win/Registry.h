#pragma once
// The registry, read from a REGEDIT4 text file:
//
//   REGEDIT4
//   ; a comment
//   [HKEY_LOCAL_MACHINE\Software\KWT\Orvane]
//   "ClientPath"="/opt/kwt/client/"
//   "Retries"=dword:0000000a
//   @="the key's default value"
//
// Keys under HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are kept; key paths and value names match
// without regard to letter case; strings take the escapes \\ and \". Values of other kinds
// (hex:...) are skipped, as are lines that cannot be read, so a damaged file never stops the
// reader: what it cannot read is simply absent. A key written twice gathers the values of both
// sections, a value written twice keeps the later one (as an import of the file would).
// A key exists when it is written in the file or lies above a key that is. A missing file is an
// empty registry: every key then fails to open.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "RegistryKey.h"

enum class RegistryRoot { LocalMachine, ClassesRoot };

class Registry {
 public:
  // The file of this process: $KW_REGISTRY_FILE, else ~/.config/kwt/registry.reg.
  static std::string DefaultFileName();
  // Reads the file of this process afresh.
  static Registry Load();
  static Registry LoadFile(const std::string& fileName);
  static Registry Parse(std::string_view text);

  // The key, or nothing when it cannot be opened (it is not in the file).
  std::optional<RegistryKey> OpenKeyReadOnly(RegistryRoot root, std::string_view path) const;

 private:
  RegistryKey& AddKey(RegistryRoot root, std::string_view path);
  static std::string KeyId(RegistryRoot root, std::string_view path);

  std::map<std::string, RegistryKey> FKeys;  // by root and upper-cased path
};

// The shared library registered for an automation class: the default value of
// HKEY_CLASSES_ROOT\<progId>\InprocServer32, a library name or path ("\" read as "/"), e.g.
//   [HKEY_CLASSES_ROOT\RuvariVodivovO.dmReportCounter\InprocServer32]
//   @="/opt/kwt/server/libZELR07S.so"
// Empty when the class is not registered in the file of this process.
std::string ProgIDLibraryPath(std::string_view progId);
