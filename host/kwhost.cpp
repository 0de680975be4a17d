// kwhost: a host for report plug-ins. `setup` writes an installation's settings; `run` loads a
// plug-in and drives its report form through a scenario, headless, printing what happened as JSON;
// `show` opens the form in a window for a person to fill and prints the same report when it closes.
#include <CLI/CLI.hpp>
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "AbiBridge.h"
#include "FontCacheLeaks.h"
#include "Registry.h"
#include "SystemInfo.h"
#include "THostLogin.h"
#include "THostSetup.h"
#include "TOrvaneIniC.h"
#include "TOrvaneIniS.h"
#include "THostObject.h"
#include "TPluginLibrary.h"
#include "TScenarioRunner.h"
#include "Text.h"
#ifdef KW_HOST_DESKTOP
#include "TDesktopHost.h"
#endif

namespace {

// Exit statuses.
constexpr int ExitOk = 0;
// The scenario ran, but its report is not ok. main's help text states these same numbers, so any
// change here must be made there too.
constexpr int ExitStepFailed = 1;
// Wrong command line, an unreadable or unparsable scenario file, or a scenario the runner rejects
// with std::invalid_argument.
constexpr int ExitUsage = 2;
// The plug-in, the company database, the settings or the log-in could not be used.
constexpr int ExitEnvironment = 3;

// Every diagnostic goes to standard error with a "kwhost: " prefix. Standard output holds only the
// JSON report and the version lines, so it can be piped.
void Diagnose(const std::string& text) { std::cerr << "kwhost: " << text << std::endl; }

// The default registry name is filled in before writing, so the closing message names the file
// actually written. Any exception from THostSetup::Write becomes ExitEnvironment with its message.
int Setup(THostSetup::Options options) {
  if (options.RegistryFile.empty()) options.RegistryFile = Registry::DefaultFileName();
  try {
    THostSetup::Write(options);
  } catch (const std::exception& e) {
    Diagnose(std::string("setup: ") + e.what());
    return ExitEnvironment;
  }
  Diagnose("wrote " + options.RegistryFile + " and the settings in " + THostSetup::ClientFolder(options.Folder) +
           " and " + THostSetup::ServerFolder(options.Folder));
  return ExitOk;
}

// The company database the server settings name (a relative name lies in the server folder).
std::string SettingsDatabase() {
  // Reads the server settings. The database name is element (0, 4) of DBSettings, trimmed; a
  // DBSettings that is not an array counts as no database, and so does an empty name.
  TOrvaneIniS settings;
  const Variant& db = settings.DBSettings();
  std::string name = db.IsArray() ? Trim(VarToStr(db.At(0, 4))) : std::string();
  if (name.empty()) return {};
  // A name starting with '/' is kept as is. Any other name is appended directly to ServerPath,
  // with no separator inserted here.
  return name.front() == '/' ? name : settings.ServerPath() + name;
}

// Only "950" and "936" are passed through as numbers; any other client UICodePage, including an
// empty one, gives 437.
int MessageCodePage() {
  TOrvaneIniC settings;
  std::string codePage = settings.UICodePage();
  return codePage == "950" ? 950 : codePage == "936" ? 936 : 437;
}

// The options run and show share; show fills the same struct through ShowOptions::Run.
struct RunOptions {
  std::string Plugin;
  std::string Scenario;
  std::string Database;
  std::string Registry;
  int ProductID = 1;
  THostLoginOptions Login;
  bool LogIn = false;  // a user or a password source was given
};

// Runs the scenario, or with `interactive` shows the form to a person with the scenario's
// identity, and prints the report.
int Drive(const RunOptions& options, const nlohmann::json& scenario, bool interactive) {
  // Each call builds a fresh host context. The session token, the store and the message code page
  // are set on it before the plug-in is loaded and the runner sees it.
  auto context = std::make_shared<THostContext>();
  context->ProductID = options.ProductID;
  if (options.LogIn) {
    THostLoginOptions login = options.Login;
    // A --user given on the command line wins; otherwise the scenario's "user", else U001. The
    // company always comes from the scenario, with KWT01 when it has none.
    if (login.User.empty()) login.User = scenario.value("user", "U001");
    login.Company = scenario.value("company", "KWT01");
    try {
      // A failed log-in stops the run before any database is opened.
      context->SessionToken = THostLogin::OpenSession(login);
    } catch (const std::exception& e) {
      Diagnose("log-in: " + std::string(e.what()));
      return ExitEnvironment;
    }
  }
  try {
    // --database overrides the settings. When neither names a database, that is an environment
    // error, not a usage error.
    std::string database = options.Database.empty() ? SettingsDatabase() : options.Database;
    if (database.empty()) throw std::runtime_error("no company database: give --database or run kwhost setup");
    context->Store = std::make_shared<TCompanyStore>(database, false);
    context->MessageCodePage = MessageCodePage();
  } catch (const std::exception& e) {
    Diagnose(e.what());
    return ExitEnvironment;
  }
  // The plug-in stays loaded until the process ends: what it made (its application object,
  // forms released late) may live that long.
  TPluginLibrary* plugin = nullptr;
  try {
    // A function-local static: the library is constructed once per process and never deleted. If
    // the constructor throws, the static stays uninitialised, and the error is reported as a
    // plug-in failure.
    static TPluginLibrary* loaded = new TPluginLibrary(options.Plugin);
    plugin = loaded;
  } catch (const std::exception& e) {
    Diagnose("plug-in: " + std::string(e.what()));
    return ExitEnvironment;
  }
#ifdef KW_HOST_DESKTOP
  // Only show attaches the desktop host, and it does so before the runner is constructed.
  if (interactive) TDesktopHost::Attach(*context);
#endif
  try {
    // Constructing or running the runner may throw std::invalid_argument for a malformed scenario;
    // that ends with ExitUsage below.
    TScenarioRunner runner(*plugin, context, scenario);
    runner.SetInteractive(interactive);
    nlohmann::json report = runner.Run();
    std::cout << report.dump(2) << std::endl;
    // The report is always printed first. Only when its "ok" is not true are failed steps,
    // problems, "error" and "controller" echoed to standard error.
    if (report.value("ok", false)) return ExitOk;
    // A step without an "ok" key counts as passed. A report without "steps" or "problems" gets a
    // null member from operator[], which iterates as empty.
    for (const auto& step : report["steps"])
      if (!step.value("ok", true))
        Diagnose("step " + std::to_string(step["step"].get<int>()) + " (" + step["do"].get<std::string>() +
                 ") failed: " + step.value("error", ""));
    for (const auto& problem : report["problems"]) Diagnose(problem.get<std::string>());
    if (report.contains("error")) Diagnose(report["error"].get<std::string>());
    if (report.contains("controller")) Diagnose(report["controller"].get<std::string>());
    return ExitStepFailed;
  } catch (const std::invalid_argument& e) {
    Diagnose("scenario: " + std::string(e.what()));
    return ExitUsage;
  } catch (const std::exception& e) {
    Diagnose(e.what());
    return ExitEnvironment;
  }
}

// A report's server library draws with Cairo, Pango and fontconfig, whose font caches live as long
// as those libraries. Loaded here for good (never unloaded), they outlast the server library, so
// the caches stay theirs rather than memory of unloaded code, and the leak checker's suppressions
// of FontCacheLeaks.h recognise them. A library that is missing is simply not kept.
void KeepFontLibrariesLoaded() {
  // RTLD_NODELETE keeps each library mapped even if its reference count later drops. The result of
  // dlopen is ignored, so a missing library is skipped without an error.
  for (const char* library : {"libfontconfig.so.1", "libcairo.so.2", "libpango-1.0.so.0", "libpangoft2-1.0.so.0",
                              "libpangocairo-1.0.so.0"})
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
}

// Order matters here: the font libraries are pinned before any plug-in loads, and the environment
// is adjusted before Drive reads settings or loads the plug-in.
int Run(const RunOptions& options) {
  KeepFontLibrariesLoaded();
  // Overwrite flag 1: --registry beats a KW_REGISTRY_FILE inherited from the environment.
  if (!options.Registry.empty()) setenv("KW_REGISTRY_FILE", options.Registry.c_str(), 1);
  // Scenarios run headless whatever the environment names for windows.
  unsetenv("KW_UI_BACKEND");
  nlohmann::json scenario;
  try {
    std::ifstream in(options.Scenario);
    // std::ifstream does not throw when it cannot open, so the stream state is tested and turned
    // into an exception here.
    if (!in) throw std::runtime_error("cannot read " + options.Scenario);
    scenario = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    // A missing file and malformed JSON both count as wrong usage (ExitUsage), not as an
    // environment failure.
    Diagnose("scenario: " + std::string(e.what()));
    return ExitUsage;
  }
  return Drive(options, scenario, false);
}

// The identity handed to the form in show mode. The defaults U001, KWT01 and KWTDEMO match what
// Version passes to Initialize.
struct ShowOptions {
  RunOptions Run;
  std::string User = "U001";
  std::string Company = "KWT01";
  std::string DatabaseName = "KWTDEMO";
};

int Show(const ShowOptions& options) {
#ifdef KW_HOST_DESKTOP
  // Set before Prepare and Drive, so everything after it in this process reads the chosen registry
  // file.
  if (!options.Run.Registry.empty()) setenv("KW_REGISTRY_FILE", options.Run.Registry.c_str(), 1);
  // Before the plug-in loads: it chooses its windows when it starts.
  if (std::string error; !TDesktopHost::Prepare(error)) {
    Diagnose("show: " + error);
    return ExitEnvironment;
  }
  // A synthetic scenario carrying the identity keys, with "show": "modal" for the runner in place
  // of scripted steps.
  const nlohmann::json scenario = {
      {"user", options.User}, {"company", options.Company}, {"database", options.DatabaseName}, {"show", "modal"}};
  return Drive(options.Run, scenario, true);
#else
  (void)options;
  // Without KW_HOST_DESKTOP, show is still accepted by the parser but always fails with
  // ExitEnvironment.
  Diagnose("show: this kwhost was built without Qt 6 Widgets");
  return ExitEnvironment;
#endif
}

// The version of kwhost and, with a plug-in, the version text its controller answers.
int Version(const std::string& pluginFile) {
  // The kwhost line is printed even when loading the plug-in fails afterwards.
  std::cout << "kwhost " << KW_VERSION_TEXT << std::endl;
  if (pluginFile.empty()) return ExitOk;
  unsetenv("KW_UI_BACKEND");  // the form is made, never shown
  try {
    // A static separate from Drive's; the library is likewise never unloaded.
    static TPluginLibrary* loaded = new TPluginLibrary(pluginFile);
    TControllerPtr controller = loaded->CreateController();
    // The version text is the report form's, which Initialize makes; the form needs the host's
    // services over the installation's company database for that.
    const std::string database = SettingsDatabase();
    // Without an installation, the plug-in name is still printed and the status stays ExitOk.
    if (database.empty()) {
      std::cout << pluginFile << " (no version text: the form needs an installation; run kwhost setup)" << std::endl;
      return ExitOk;
    }
    auto context = std::make_shared<THostContext>();
    context->Store = std::make_shared<TCompanyStore>(database, false);
    // The host object is stored in the controller's HostObject before Initialize, then this
    // function's own reference is released.
    KwDispatch* host = ToKwDispatch(std::make_shared<THostObject>(context));
    KwVariantSetDispatch(&controller->HostObject, host);
    KwDispatchRelease(host);
    KwVariant params;
    KwVariantInit(&params);
    // The same user, company and database name defaults as show, followed by a zero and an empty
    // text.
    ToKwVariant(Variant::ArrayOf({std::string("U001"), std::string("KWT01"), std::string("KWTDEMO"), int32_t{0}, std::string()}), params);
    controller->vtbl->Initialize(controller.get(), &params);
    KwVariantClear(&params);
    KwWideString text = nullptr;
    controller->vtbl->GetVersionText(controller.get(), &text);
    std::string versionText = FromKwWideString(text);
    // The wide string the controller returned is freed right after it is converted.
    KwWideStringFree(text);
    // The form is freed only if Initialize left one alive.
    if (!controller->vtbl->IsFormFreed(controller.get())) controller->vtbl->FreeForm(controller.get());
    std::cout << pluginFile << " " << (versionText.empty() ? "(no version text)" : versionText) << std::endl;
  } catch (const std::exception& e) {
    Diagnose("plug-in: " + std::string(e.what()));
    return ExitEnvironment;
  }
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Host for report plug-ins: writes an installation's settings, or loads a plug-in and drives "
               "its report form through a scenario without a display, or shows it in a window.\n"
               "Exit status: 0 success, 1 a step failed, 2 wrong usage or scenario, 3 the plug-in, "
               "database or settings could not be used."};
  // At most one subcommand. None is also accepted, so that --version can stand alone.
  app.require_subcommand(0, 1);
  bool version = false;
  std::string versionPlugin;
  app.add_flag("--version", version, "print the version (with --plugin, the plug-in's too) and exit");
  app.add_option("--plugin", versionPlugin, "with --version: the plug-in library whose version to print");

  THostSetup::Options setup;
  // The default in-process server library is looked for next to the kwhost executable.
  setup.ServerLibrary = ProgramFolder() + "libRuvariVodivovO.so";
  CLI::App* setupCommand = app.add_subcommand("setup", "write the registry file and the client and server settings");
  setupCommand->add_option("-f,--folder", setup.Folder, "installation folder (gets client/ and server/)")->required();
  setupCommand->add_option("-d,--database", setup.Database, "company database file (made by seed)")->required();
  setupCommand->add_option("-l,--language", setup.Language, "936 simplified Chinese, 950 traditional Chinese, 437 English")
      ->capture_default_str()
      ->check(CLI::IsMember({"936", "950", "437"}));
  setupCommand->add_option("--server", setup.ServerAddress, "application server address (127.0.0.1: in process)")->capture_default_str();
  // Ports outside 1..65535 are rejected by the parser, which makes them usage errors.
  setupCommand->add_option("--port", setup.ServerPort, "application server port")->capture_default_str()->check(CLI::Range(1, 65535));
  setupCommand->add_option("--registry", setup.RegistryFile, "registry file to write (default: $KW_REGISTRY_FILE, else ~/.config/kwt/registry.reg)");
  setupCommand->add_option("--server-library", setup.ServerLibrary, "the in-process application server's library")->capture_default_str();
  setupCommand->add_option("--data", setup.DataFolder, "shipped data folder whose MultiLanguage/ is copied (default: the installed one)");

  RunOptions run;
  CLI::App* runCommand = app.add_subcommand("run", "drive a plug-in's report form through a scenario (format: host/README.md)");
  runCommand->add_option("-p,--plugin", run.Plugin, "plug-in library file (libZELR07C.so)")->required();
  runCommand->add_option("-s,--scenario", run.Scenario, "scenario file (JSON)")->required();
  runCommand->add_option("-d,--database", run.Database, "company database (default: the one the server settings name)");
  runCommand->add_option("--registry", run.Registry, "registry file (default: $KW_REGISTRY_FILE, else ~/.config/kwt/registry.reg)");
  runCommand->add_option("--product-id", run.ProductID, "the host's product ID")->capture_default_str();
  runCommand->add_option("-u,--user", run.Login.User, "log in to the application server as this user (default: the scenario's user)");
  runCommand->add_option("--password-file", run.Login.PasswordFile, "read the log-in password from this file's first line");
  runCommand->add_option("--password-env", run.Login.PasswordEnv, "read the log-in password from this environment variable");

  ShowOptions show;
  CLI::App* showCommand = app.add_subcommand("show", "open a plug-in's report form in a window (Qt) and print the result as run does");
  showCommand->add_option("-p,--plugin", show.Run.Plugin, "plug-in library file (libZELR07C.so)")->required();
  showCommand->add_option("-d,--database", show.Run.Database, "company database (default: the one the server settings name)");
  showCommand->add_option("--registry", show.Run.Registry, "registry file (default: $KW_REGISTRY_FILE, else ~/.config/kwt/registry.reg)");
  showCommand->add_option("--product-id", show.Run.ProductID, "the host's product ID")->capture_default_str();
  showCommand->add_option("--user-id", show.User, "the user the form works for")->capture_default_str();
  showCommand->add_option("--company", show.Company, "the company")->capture_default_str();
  showCommand->add_option("--database-name", show.DatabaseName, "the database name handed to the form")->capture_default_str();
  showCommand->add_option("-u,--user", show.Run.Login.User, "log in to the application server as this user");
  showCommand->add_option("--password-file", show.Run.Login.PasswordFile, "read the log-in password from this file's first line");
  showCommand->add_option("--password-env", show.Run.Login.PasswordEnv, "read the log-in password from this environment variable");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help requested: app.exit prints the help and its status is returned.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the parse error, but the status is forced to ExitUsage instead of CLI11's
    // own code.
    app.exit(e);
    return ExitUsage;
  }
  // --version is checked before any subcommand, so "--version run ..." only prints versions.
  if (version) return Version(versionPlugin);
  // --plugin at the top level goes only with --version; run and show have their own -p.
  if (!versionPlugin.empty()) {
    Diagnose("--plugin before a command goes with --version only");
    return ExitUsage;
  }
  if (*setupCommand) return Setup(setup);
  if (*showCommand) {
    // A log-in is attempted when any of the user, password file or password variable is given.
    show.Run.LogIn = !show.Run.Login.User.empty() || !show.Run.Login.PasswordFile.empty() || !show.Run.Login.PasswordEnv.empty();
    return Show(show);
  }
  // With no subcommand and no --version, the help goes to standard error with usage status.
  if (!*runCommand) {
    std::cerr << app.help() << std::endl;
    return ExitUsage;
  }
  run.LogIn = !run.Login.User.empty() || !run.Login.PasswordFile.empty() || !run.Login.PasswordEnv.empty();
  return Run(run);
}
