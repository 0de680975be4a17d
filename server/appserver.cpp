// appserver: serves the report object over TCP from a company database.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <mutex>

#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TSessionTable.h"
#include "TdmReportCounter.h"
#include "Text.h"

namespace {

std::mutex LogLock;

void Log(const std::string& line) {
  std::lock_guard lock(LogLock);
  std::cerr << "appserver: " << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Application server: serves the report object " + std::string(TdmReportCounter::ProgId) +
               " over TCP, storing jobs and schemes in a company database."};
  TAppServerListener::Options options;
  std::string database;
  int idleSeconds = 600;
  int frameSeconds = 10;
  int loginSeconds = 5;
  std::string auth = "required";
  app.add_option("-d,--database", database, "company database file (made by the seed command)")->required();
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
  CLI11_PARSE(app, argc, argv);
  options.LoginTimeout = std::chrono::seconds(loginSeconds);
  options.Auth = auth == "required" ? TAppServerListener::TAuth::Required : TAppServerListener::TAuth::TrustedLoopback;
  options.IdleTimeout = std::chrono::seconds(idleSeconds);
  options.FrameTimeout = std::chrono::seconds(frameSeconds);

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the worker threads inherit the mask

  try {
    TCompanyStore check(database, false);  // fails early on a missing or unreadable database
    options.Sessions = std::make_shared<TSessionTable>(database);
  } catch (const std::exception& e) {
    Log(e.what());
    return 1;
  }
  if (options.Auth == TAppServerListener::TAuth::TrustedLoopback)
    Log("WARNING: --auth trusted-loopback: every local account can act as any user and company without a password");
  auto factory = [database](const std::string& name, const TCaller& caller) -> DispatchPtr {
    if (!SameText(name, TdmReportCounter::ProgId)) return nullptr;
    return std::make_shared<TdmReportCounter>(database, caller);
  };
  TAppServerListener listener(options, factory, Log);
  try {
    listener.Start();
  } catch (const std::exception& e) {
    Log("cannot listen on " + options.Address + ":" + std::to_string(options.Port) + ": " + e.what());
    return 1;
  }
  int received = 0;
  sigwait(&signals, &received);
  Log(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
  listener.Stop();
  return 0;
}
