#pragma once
// The server installation's settings: registry value ServerPath, settings file OrvaneS.ini,
// with the database connections of the server.

#include <cstdint>

#include "TOrvaneIni.h"
#include "Variant.h"

class TOrvaneIniS : public TOrvaneIni {
 public:
  TOrvaneIniS();

  const std::string& ServerPath() const { return FInstallPath; }
  // The connections, a [0..3, 0..7] array: row 0 the main database (alias, login, password,
  // kind, name, server, connection and command time-outs), row 1 the work database, row 2 the
  // server's computer name, port, client socket port and collation, row 3 the exchange database.
  // Unassigned when the reading stopped before the settings file.
  const Variant& DBSettings() const { return FDBSettings; }
  // 1 Oracle, 2 DB2, 0 any other main database kind.
  uint8_t DBKind() const { return FDBKind; }
  const std::string& SystemControlAddress() const { return FSystemControlAddress; }
  const std::string& OtherSystemControlAddress() const { return FOtherSystemControlAddress; }
  // Replaces the list's contents by the work folders.
  void GetWorkDLLPaths(std::vector<std::string>& list) const { list = FWorkDLLPaths; }

 protected:
  const char* InstallValueName() const override { return "ServerPath"; }
  const char* SettingsFileName() const override { return "OrvaneS.ini"; }
  const char* PackageFolderName() const override { return "S_PKG"; }
  void ReadSettings(const IniFile& ini) override;

 private:
  void ReadDBSettings(const IniFile& ini);

  Variant FDBSettings;
  uint8_t FDBKind = 0;
  std::string FSystemControlAddress;
  std::string FOtherSystemControlAddress;
};
