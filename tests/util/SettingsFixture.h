#pragma once
// An installation made for a test: a temporary folder named as ClientPath and ServerPath in a
// registry file that KW_REGISTRY_FILE points at, settings files copied from the fixtures, and
// the system code page fixed through KW_SYSTEM_CODEPAGE.

#include <cstdlib>
#include <memory>
#include <string>

#include "TestFolders.h"

inline std::string FixtureText(const std::string& name) {
  return ReadFileText(std::string(std::getenv("KW_SOURCE_DIR")) + "/tests/util/fixtures/" + name);
}

inline std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

class SettingsFixture {
 public:
  explicit SettingsFixture(const char* systemCodePage = "936")
      : FCodePage("KW_SYSTEM_CODEPAGE", systemCodePage),
        FRegistry("KW_REGISTRY_FILE", FDir.Path() + "registry.reg"),
        FState("XDG_STATE_HOME", FDir.Path() + "state") {
    WriteRegistry(ReplaceAll(FixtureText("registry.reg"), "@INSTALL@", InstallFolder()));
  }

  const std::string& Folder() const { return FDir.Path(); }
  std::string InstallFolder() const { return FDir.Path() + "inst/"; }
  void WriteRegistry(const std::string& text) const { FDir.Write("registry.reg", text); }
  // Writes a settings file below the installation folder.
  std::string WriteInstallFile(const std::string& relative, const std::string& text) const {
    return FDir.Write("inst/" + relative, text);
  }

 private:
  ScopedTempDir FDir;
  ScopedEnv FCodePage;
  ScopedEnv FRegistry;
  ScopedEnv FState;
};
