#pragma once
// What the client and server settings have in common: the installation folder from the
// registry key HKEY_LOCAL_MACHINE\Software\KWT\Orvane, the settings file in it (or in the user's
// profile folder below it), the code pages with the conversion kinds that follow from them, and
// the work folders. The constructor of a derived class does the whole reading; nothing is ever
// written, and every new object reads the registry file and the settings file afresh.
//
// Paths use "/" and end in "/". Folders given with "\" in the registry or the settings file are
// read with "/" in their place.

#include <string>
#include <vector>

#include "IniFile.h"
#include "TConvertKind.h"

class TOrvaneIni {
 public:
  virtual ~TOrvaneIni() = default;

  const std::string& ProfilePath() const { return FProfilePath; }
  const std::string& ProfileType() const { return FProfileType; }
  const std::string& ProfileName() const { return FProfileName; }
  const std::string& UICodePage() const { return FUICodePage; }
  const std::string& DBCodePage() const { return FDBCodePage; }
  const std::string& SystemCodePage() const { return FSystemCodePage; }
  TConvertKind DisplayConvert() const { return FDisplayConvert; }
  TConvertKind DataConvert() const { return FDataConvert; }
  bool SupportCallBack() const { return FSupportCallBack; }
  const std::string& IniFileName() const { return FIniFileName; }
  // Empty, or the message code of what failed: "E;000015" registry key missing, "E;000016" no
  // application server named (client settings).
  const std::string& ErrorCode() const { return FErrorCode; }
  const std::vector<std::string>& WorkDLLPaths() const { return FWorkDLLPaths; }
  const std::string& Version() const { return FVersion; }

 protected:
  TOrvaneIni() = default;

  // Reads everything; false when the reading stopped early. Derived constructors call it.
  bool Load();

  // Registry value naming the installation folder ("ClientPath", "ServerPath").
  virtual const char* InstallValueName() const = 0;
  // Settings file name ("OrvaneC.ini", "OrvaneS.ini").
  virtual const char* SettingsFileName() const = 0;
  // Work folder used when the file names none ("C_PKG", "S_PKG").
  virtual const char* PackageFolderName() const = 0;
  // Reads the keys of this kind of installation; sets FSupportCallBackText.
  virtual void ReadSettings(const IniFile& ini) = 0;
  // Runs after the conversion kinds are final and before the work folders are resolved;
  // false stops the reading there.
  virtual bool FinishSettings() { return true; }

  std::string FInstallPath;
  std::string FProfilePath;
  std::string FProfileType;
  std::string FProfileName;
  std::string FUICodePage;
  std::string FDBCodePage;
  std::string FSystemCodePage;
  TConvertKind FDisplayConvert = ckNone;
  TConvertKind FDataConvert = ckNone;
  bool FSupportCallBack = false;
  std::string FSupportCallBackText;
  std::string FIniFileName;
  std::string FErrorCode;
  std::vector<std::string> FWorkDLLPaths;
  std::string FVersion;

 private:
  bool ReadRegistry();
  void FindSettingsFile();
  void ComputeConvertKinds();
  void ResolveWorkPaths();
  std::string ResolveWorkPath(std::string value) const;
};
