// appserver: serves the report object over TCP from a company database, runs the stored jobs
// and serves their reports on a small web site; with --drain it only runs the jobs due now.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>

#include "FontCacheLeaks.h"
#include "TAppServerListener.h"
#include "TCompanyStorageOpener.h"
#include "TJobRunner.h"
#include "ServerCheck.h"
#include "TReportSite.h"
#include "TServerPaths.h"
#include "TSessionTable.h"
#include "TdmReportCounter.h"
#include "Text.h"

namespace {

// Log is handed to the listener, the job runner and the report site, which may call it from
// several threads; the lock keeps each line whole.
std::mutex LogLock;

void Log(const std::string& line) {
  std::lock_guard lock(LogLock);
  std::cerr << "appserver: " << line << std::endl;
}

// Runs every job due now and prints each run as JSON; 0 only when every run succeeded.
int Drain(const TJobRunner::Options& options) {
  TJobRunner runner(options);
  std::vector<TJobRunner::Outcome> outcomes = runner.RunDue();
  nlohmann::json runs = nlohmann::json::array();
  bool succeeded = true;
  for (const TJobRunner::Outcome& o : outcomes) {
    // succeeded turns false at the first run whose state is not "done". An empty list of due jobs
    // leaves it true, so nothing due exits with 0.
    succeeded = succeeded && o.RunStatus == "done";
    nlohmann::json run = {{"job", o.JobId}, {"run", o.RunNo}, {"run_state", o.RunStatus}, {"state", o.JobStatus},
                          {"files", o.Files}};
    if (!o.Reason.empty()) run["reason"] = o.Reason;
    runs.push_back(run);
  }
  // Prints {"runs": [...], "succeeded": ...} on stdout, while log lines go to stderr.
  std::cout << nlohmann::json{{"runs", runs}, {"succeeded", succeeded}}.dump(2) << std::endl;
  return succeeded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Application server: serves the report object " + std::string(TdmReportCounter::ProgId) +
               " over TCP, storing jobs and schemes in a company database."};
  TAppServerListener::Options options;
  std::string database;
  // These time-outs are taken as whole seconds and turned into std::chrono durations only after
  // parsing.
  int idleSeconds = 600;
  int frameSeconds = 10;
  int loginSeconds = 5;
  std::string auth = "required";
  TJobRunner::Options runner;
  int leaseSeconds = 60;
  bool drain = false, noRunner = false, check = false;
  TReportSite::Options site;
  app.set_version_flag("--version", std::string("appserver ") + KW_VERSION_TEXT);
  app.add_option("-d,--database,--db", database,
                 "company database: a file (made by the seed command) or a PostgreSQL connection string "
                 "(postgresql://… or \"host=… dbname=…\"); several servers may share one PostgreSQL database")
      ->required();
  app.add_flag("--drain", drain, "run every job due now, print each run as JSON and exit (0: all succeeded)");
  app.add_flag("--check", check,
               "check the settings, the database and the report folder, print one line per check and exit "
               "(0: all passed); nothing is served, run or written");
  app.add_flag("--no-runner", noRunner, "serve the report object without running jobs");
  app.add_option("--runner-threads", runner.Threads, "threads running jobs")->capture_default_str()->check(CLI::Range(1, 64));
  app.add_option("--lease", leaseSeconds, "seconds a run holds its job before another runner may take it over")
      ->capture_default_str()
      ->check(CLI::Range(2, 86400));
  app.add_option("--max-attempts", runner.MaxAttempts, "runs of a job interrupted by a stopped server before it fails")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  app.add_option("--report-folder", runner.ReportFolder,
                 "folder of the report files (default: $KW_REPORT_FOLDER, else Reports/ of the server folder, else "
                 "Reports/ beside the database)");
  app.add_option("--report-language", runner.CodePage, "language of the reports' texts: 936, 950 or 437")
      ->capture_default_str()
      ->check(CLI::IsMember({936, 950, 437}));
  app.add_option("--http-port", site.Port, "port of the report site (0: no site)")->capture_default_str()->check(CLI::Range(0, 65535));
  app.add_option("--http-address", site.Address, "address of the report site")->capture_default_str();
  app.add_option("-a,--address", options.Address, "IP address to listen on")->capture_default_str();
  app.add_option("-p,--port", options.Port, "port to listen on (0: any free port)")->capture_default_str()->check(CLI::Range(0, 65535));
  app.add_option("--max-clients", options.MaxClients, "clients served at once")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--workers", options.Workers, "worker threads")->capture_default_str()->check(CLI::Range(1, 256));
  app.add_option("--idle-timeout", idleSeconds, "seconds an idle connection is kept")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--frame-timeout", frameSeconds, "seconds for a begun frame to arrive")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--max-clients-per-address", options.MaxClientsPerPeer, "clients served at once from one IP address")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--login-timeout", loginSeconds, "seconds a new connection has to present a session")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--auth", auth,
                 "who may call: 'required' (a session for every call, loopback included) or 'trusted-loopback' "
                 "(loopback clients without a session act as whoever they name)")
      ->capture_default_str()
      ->check(CLI::IsMember({"required", "trusted-loopback"}));
  // CLI11_PARSE returns from main on --help, --version or a parse error, so nothing below runs in
  // those cases.
  CLI11_PARSE(app, argc, argv);
  runner.DatabasePath = database;
  runner.Lease = std::chrono::seconds(leaseSeconds);
  runner.Log = Log;
  // An empty --report-folder falls back to a folder derived from the database location.
  if (runner.ReportFolder.empty()) runner.ReportFolder = TServerPaths::ReportFolderFor(database);
  // A trailing slash is added so file names can be appended directly, e.g. "/srv/Reports" becomes
  // "/srv/Reports/".
  if (runner.ReportFolder.back() != '/') runner.ReportFolder += '/';
  // Check mode returns before the database is opened here, before signals are blocked and before
  // anything listens.
  if (check) {
    if (auth != "required") Log("WARNING: --auth trusted-loopback lets every local account act as anyone");
    TServerCheckSettings settings{database, runner.ReportFolder, options.Address, site.Address, auth == "required"};
    return CheckServerSettings(settings, Log) ? 0 : 1;
  }
  try {
    // The storage that Open returns is a temporary and is closed at the end of this statement;
    // only the failure matters.
    TCompanyStorageOpener::Open(database, false);  // fails early on a missing or unreadable database
  } catch (const std::exception& e) {
    Log(e.what());
    return 1;
  }
  // Drain runs before sessions are loaded and before signals are blocked, so it keeps the default
  // signal handling and exits with Drain's code.
  if (drain) {
    try {
      return Drain(runner);
    } catch (const std::exception& e) {
      Log(e.what());
      return 1;
    }
  }
  options.LoginTimeout = std::chrono::seconds(loginSeconds);
  options.Auth = auth == "required" ? TAppServerListener::TAuth::Required : TAppServerListener::TAuth::TrustedLoopback;
  options.IdleTimeout = std::chrono::seconds(idleSeconds);
  options.FrameTimeout = std::chrono::seconds(frameSeconds);

  // SIGINT and SIGTERM are blocked before any thread starts, so they stay pending for the sigwait
  // below; otherwise their default action would end the process without the stops at the end.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the worker threads inherit the mask

  try {
    // The same session table is later handed to the report site, so both use one set of log-ins.
    options.Sessions = std::make_shared<TSessionTable>(database);
  } catch (const std::exception& e) {
    Log(e.what());
    return 1;
  }
  if (options.Auth == TAppServerListener::TAuth::TrustedLoopback)
    Log("WARNING: --auth trusted-loopback: every local account can act as any user and company without a password");
  std::unique_ptr<TJobRunner> jobs;
  // With --no-runner, jobs stays null and so does wake, and the factory hooks no wake-up.
  if (!noRunner) jobs = std::make_unique<TJobRunner>(runner);
  // jobs is declared before listener, so it is destroyed after it, and the raw pointer stays valid
  // for as long as the listener can call the factory.
  TJobRunner* wake = jobs.get();
  // Called for each object a client asks for. Any name other than the report object's ProgId
  // yields nullptr, and each match gets a new counter bound to that caller.
  auto factory = [database, wake](const std::string& name, const TCaller& caller) -> DispatchPtr {
    if (!SameText(name, TdmReportCounter::ProgId)) return nullptr;
    auto counter = std::make_shared<TdmReportCounter>(database, caller);
    // Wakes the runner when a counter stores a job.
    if (wake) counter->OnJobStored([wake] { wake->Wake(); });
    return counter;
  };
  TAppServerListener listener(options, factory, Log);
  try {
    listener.Start();
  } catch (const std::exception& e) {
    Log("cannot listen on " + options.Address + ":" + std::to_string(options.Port) + ": " + e.what());
    return 1;
  }
  // The runner starts only once the listener is listening, so a listen failure returns before any
  // job runs.
  if (jobs) {
    jobs->Start();
    Log("running jobs with " + std::to_string(runner.Threads) + " threads; reports in " + runner.ReportFolder);
  }
  std::unique_ptr<TReportSite> web;
  // Port 0 means no site. Otherwise the site takes the database, report folder, sessions and code
  // page from the settings above.
  if (site.Port != 0) {
    site.DatabasePath = database;
    site.ReportFolder = runner.ReportFolder;
    site.Sessions = options.Sessions;
    site.CodePage = runner.CodePage;
    site.Log = Log;
    try {
      web = std::make_unique<TReportSite>(site);
      web->Start();
      Log("report site on http://" + site.Address + ":" + std::to_string(web->Port()) + "/");
    } catch (const std::exception& e) {
      Log("cannot serve the report site: " + std::string(e.what()));
      listener.Stop();
      return 1;
    }
  }
  int received = 0;
  // Blocks main until SIGINT or SIGTERM arrives; the other threads keep serving meanwhile.
  sigwait(&signals, &received);
  Log(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
  // The front ends stop before the job runner does.
  if (web) web->Stop();
  listener.Stop();
  if (jobs) jobs->Stop();
  return 0;
}
