#pragma once
// The client installation's settings: registry value ClientPath, settings file OrvaneC.ini.

#include "TOrvaneIni.h"
#include "Variant.h"

class TOrvaneIniC : public TOrvaneIni {
 public:
  TOrvaneIniC();

  const std::string& ClientPath() const { return FInstallPath; }
  // The application servers: a [0..1, 0..n-1] array, [0, i] the name and [1, i] the port of
  // server i in file order; unassigned when none is named.
  const Variant& ServerList() const { return FServerList; }
  const std::string& LangType() const { return FLangType; }
  const std::string& CreateGifBeforeSendEF() const { return FCreateGifBeforeSendEF; }
  const std::string& AutoCheckNewMsg() const { return FAutoCheckNewMsg; }
  const std::string& CheckInterval() const { return FCheckInterval; }
  const std::string& PopupMsg() const { return FPopupMsg; }
  const std::string& LoginCheck() const { return FLoginCheck; }

 protected:
  const char* InstallValueName() const override { return "ClientPath"; }
  const char* SettingsFileName() const override { return "OrvaneC.ini"; }
  const char* PackageFolderName() const override { return "C_PKG"; }
  void ReadSettings(const IniFile& ini) override;
  bool FinishSettings() override;

 private:
  Variant FServerList;
  std::string FLangType;
  std::string FCreateGifBeforeSendEF;
  std::string FComputerName;
  int FServerPort = 211;
  std::string FAutoCheckNewMsg;
  std::string FCheckInterval;
  std::string FPopupMsg;
  std::string FLoginCheck;
};
