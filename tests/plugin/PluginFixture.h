#pragma once
// What the plug-in's integration tests share: a temporary installation (a seeded company database,
// the registry file and the settings kwhost setup writes), running kwhost on a scenario, and the
// files of the build.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A file of the build's output folder (programs and libraries).
std::string BuildFile(const std::string& name);

// A temporary folder, removed with everything in it when the object goes.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// A seeded company database and an installation set up by `kwhost setup` for it.
class TInstallation {
 public:
  // serverAddress "127.0.0.1" runs the application server inside the plug-in's process.
  explicit TInstallation(const std::string& serverAddress = "127.0.0.1", int port = 211);

  const std::string& Folder() const { return FTemp.Path(); }
  std::string Database() const { return FTemp.Path() + "/company.db"; }
  std::string Registry() const { return FTemp.Path() + "/registry.reg"; }
  // Points this process's registry at the installation (for tests that load the plug-in themselves).
  void UseInThisProcess() const;

 private:
  TTempFolder FTemp;
};

struct TProgramRun {
  int Status = -1;
  std::string Output;
  std::string Errors;
};

// Runs a program of the build with the arguments, capturing its output and its error output.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);

struct TScenarioRun {
  int Status = -1;
  nlohmann::json Report;
  std::string Errors;
};

// Runs `kwhost run` on the scenario in the installation, with any further options of its command
// line; `plugin` defaults to the built plug-in.
TScenarioRun RunScenario(const TInstallation& installation, const nlohmann::json& scenario,
                         const std::string& plugin = "", const std::vector<std::string>& options = {});

// A TCP port on the loopback that nothing listens on right now.
int FreeLoopbackPort();
