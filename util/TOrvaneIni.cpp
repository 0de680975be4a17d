/*
 * Runs the reading common to client and server. Load resets every field to its default, reads the
 * installation folder and profile type from the registry, and picks the settings file. It then
 * lets the derived class read its keys, recomputes the conversion kinds, calls FinishSettings and
 * resolves the work folders. The two virtual hooks run in that fixed order between the shared
 * steps, so FinishSettings sees the final conversion kinds.
 */
#include "TOrvaneIni.h"

#include <cctype>

#include "FilePath.h"
#include "SettingsKey.h"
#include "SystemInfo.h"
#include "Text.h"

namespace {

bool HasDrive(std::string_view value) {
  return value.size() >= 2 && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':';
}

// Case-insensitive, so "yes", "True" and "1" count as true. Anything else, the empty string
// included, is false.
bool IsTrue(std::string_view value) {
  std::string upper = UpperCase(value);
  return upper == "1" || upper == "Y" || upper == "YES" || upper == "TRUE";
}

}  // namespace

bool TOrvaneIni::Load() {
  FErrorCode.clear();
  FInstallPath.clear();
  FProfilePath.clear();
  FProfileType = "0";
  FProfileName = "Default";
  int systemCodePage = ::SystemCodePage();
  // Only code pages 936 and 950 are kept as they are; any other system code page is recorded as
  // "437".
  FSystemCodePage = systemCodePage == 936 || systemCodePage == 950 ? std::to_string(systemCodePage) : "437";
  FUICodePage = FSystemCodePage;
  FDBCodePage = "936";
  FSupportCallBack = false;
  FIniFileName.clear();
  // Computed from the defaults first, so the kinds match the code pages even when the reading
  // stops at the registry step.
  ComputeConvertKinds();

  if (!ReadRegistry()) return false;
  // An empty installation folder stops the reading with ErrorCode still empty.
  if (FInstallPath.empty()) return false;
  FInstallPath = IncludeTrailingSlash(ToPosixPath(FInstallPath));
  FindSettingsFile();

  IniFile ini(FIniFileName);
  ReadSettings(ini);
  FSupportCallBack = IsTrue(FSupportCallBackText);
  // Recomputed because ReadSettings may have replaced the UI and database code pages.
  ComputeConvertKinds();
  if (!FinishSettings()) return false;
  ResolveWorkPaths();
  return true;
}

bool TOrvaneIni::ReadRegistry() {
  std::optional<RegistryKey> key = OpenSettingsKey();
  if (!key) {
    FErrorCode = "E;000015";
    return false;
  }
  FInstallPath = key->ReadString(InstallValueName());
  FProfileType = key->ReadString("ProfileType");
  return true;
}

void TOrvaneIni::FindSettingsFile() {
  FProfilePath = FInstallPath;
  // A profile type other than empty or "0" looks for a per-user file first. For example,
  // installation "/opt/x/" and user "u1" give the folder "/opt/x/Profile/u1/".
  if (!FProfileType.empty() && FProfileType != "0") {
    std::string userName = CurrentUserName();
    FProfilePath = FInstallPath + "Profile/" + userName + "/";
    FProfileName = userName;
  }
  FIniFileName = FProfilePath + SettingsFileName();
  // Without a per-user file, both the profile folder and the file fall back to the installation
  // folder, but ProfileName keeps the user's name.
  if (FileExists(FIniFileName)) return;
  FProfilePath = FInstallPath;
  FIniFileName = FInstallPath + SettingsFileName();
}

void TOrvaneIni::ComputeConvertKinds() {
  // Example: UI 936 with DB 950 gives display ckNone (ckGBFontOnly on a 950 system) and data
  // ckBig5ToGB. UI 950 always displays with ckGBToBig5.
  if (FUICodePage == "950")
    FDisplayConvert = ckGBToBig5;
  else if (FUICodePage == "936" && FSystemCodePage == "950")
    FDisplayConvert = ckGBFontOnly;
  else
    FDisplayConvert = ckNone;

  if (FUICodePage == "950" && FDBCodePage == "936")
    FDataConvert = ckGBToBig5;
  else if (FUICodePage == "936" && FDBCodePage == "950")
    FDataConvert = ckBig5ToGB;
  else
    FDataConvert = ckNone;
}

void TOrvaneIni::ResolveWorkPaths() {
  // With no [WorkDLLPath] entries, the package folder below the installation is the only work
  // folder.
  if (FWorkDLLPaths.empty()) {
    FWorkDLLPaths.push_back(FInstallPath + PackageFolderName() + "/");
    return;
  }
  for (std::string& line : FWorkDLLPaths) {
    size_t equals = line.find('=');
    // Only the text after the first "=" counts. A line without "=" resolves to the installation
    // folder itself, because the empty value becomes "\", which lies below it with nothing after.
    line = ResolveWorkPath(equals == std::string::npos ? std::string() : line.substr(equals + 1));
  }
}

// A work folder as written in the file: a drive ("D:\x"), a network share ("\\host\share") or a
// path starting with "/" stands as it is; a path starting with a single "\" lies below the
// installation folder, as does a plain relative one.
std::string TOrvaneIni::ResolveWorkPath(std::string value) const {
  // The separator is appended before the cases are chosen. For example, "bin" becomes "bin\" and
  // then "<install>bin/", while "D:\x" becomes "D:\x\" and keeps its drive.
  if (value.empty() || (value.back() != '\\' && value.back() != '/')) value += '\\';
  std::string resolved;
  if (value.starts_with("\\\\") || value.starts_with('/') || HasDrive(value))
    resolved = value;
  else if (value.starts_with('\\'))
    resolved = FInstallPath + value.substr(1);
  else
    resolved = FInstallPath + value;
  return ToPosixPath(resolved);
}
