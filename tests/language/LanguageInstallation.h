#pragma once
// A client and server installation for the language tests: the system code page, the code pages of
// OrvaneC.ini, and language files under its MultiLanguage folder.

#include <string>

#include "../util/SettingsFixture.h"

class LanguageInstallation {
 public:
  // systemCodePage: the system's; uiCodePage / dbCodePage: the settings files' (empty: not written).
  LanguageInstallation(const char* systemCodePage, const std::string& uiCodePage, const std::string& dbCodePage = "936")
      : FSettings(systemCodePage) {
    std::string codePages = "[CodePage]\n";
    if (!uiCodePage.empty()) codePages += "UICodePage=" + uiCodePage + "\n";
    codePages += "DBCodePage=" + dbCodePage + "\n";
    FSettings.WriteInstallFile("OrvaneC.ini", "[Server Information]\nComputerName=127.0.0.1\n" + codePages);
    FSettings.WriteInstallFile("OrvaneS.ini", codePages);
  }

  std::string InstallFolder() const { return FSettings.InstallFolder(); }
  // Writes <install>/MultiLanguage/<code>/<package>.Lng and answers its full name.
  std::string WriteLanguageFile(const std::string& code, const std::string& package, const std::string& xml) const {
    return FSettings.WriteInstallFile("MultiLanguage/" + code + "/" + package + ".Lng", xml);
  }
  std::string WriteFile(const std::string& relative, const std::string& content) const {
    return FSettings.WriteInstallFile(relative, content);
  }

 private:
  SettingsFixture FSettings;
};
