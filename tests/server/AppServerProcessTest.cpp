#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "BuildFolder.h"
#include "TCompanyStore.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

extern char** environ;

namespace {

std::string Program(const std::string& name) { return BuildBinFolder() + "/" + name; }

// A program of ours run with its standard error on a pipe; killed if still running at the end.
class Process {
 public:
  explicit Process(std::vector<std::string> args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    FErr = pipeEnds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }
  ~Process() {
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    close(FErr);
  }

  // The next line on standard error, or empty when none comes in time.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (FBuffer.find('\n') == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fd{FErr, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[256];
      ssize_t n = read(FErr, chunk, sizeof chunk);
      if (n <= 0) return {};
      FBuffer.append(chunk, static_cast<size_t>(n));
    }
    std::string line = FBuffer.substr(0, FBuffer.find('\n'));
    FBuffer.erase(0, line.size() + 1);
    return line;
  }

  void Signal(int signal) { kill(FPid, signal); }

  // The exit code, or -1 when the process has not ended in time.
  int Wait(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t FPid = -1;
  int FErr = -1;
  std::string FBuffer;
};

int ListeningPort(Process& server) {
  std::string line = server.ReadLine(20s);
  if (line.find("listening on 127.0.0.1:") == std::string::npos) throw std::runtime_error("not listening: " + line);
  return std::stoi(line.substr(line.rfind(':') + 1));
}

}  // namespace

TEST(AppServerProcess, SeedsThenServesJobsAndStopsOnSignal) {
  TempFolder folder;
  std::string database = folder / "demo.db";
  Process seed({Program("seed"), "--database", database, "--orders", "200"});
  ASSERT_EQ(seed.Wait(60s), 0) << seed.ReadLine(1s);
  EXPECT_NE(Process({Program("seed"), "--database", database}).Wait(30s), 0);  // no silent overwrite

  Process server({Program("appserver"), "--database", database, "--port", "0", "--workers", "2"});
  int port = ListeningPort(server);

  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetPort(port);
  connection.SetServerName(TdmReportCounter::ProgId);
  connection.SetCallTimeout(20s);
  connection.Open();
  std::string jobId = connection.AppServer()->Call("Request", {TSampleJob::Build({})}).ToString();
  ASSERT_NE(jobId, "ERROR") << connection.AppServer()->Call("ErrorDescript").ToString();
  EXPECT_TRUE(TCompanyStore(database, false).ReadJob(jobId).has_value());

  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(20s), 0);
  EXPECT_THROW(connection.AppServer()->Call("SQLType"), EOleException);
}

TEST(AppServerProcess, AnAnsweredJobSurvivesAKilledServer) {
  TempFolder folder;
  std::string database = folder / "company.db";
  { TCompanyStore store(database, true); }
  Process server({Program("appserver"), "--database", database, "--port", "0"});
  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetPort(ListeningPort(server));
  connection.SetServerName(TdmReportCounter::ProgId);
  connection.Open();
  std::string jobId = connection.AppServer()->Call("Request", {TSampleJob::Build({})}).ToString();
  ASSERT_NE(jobId, "ERROR");
  server.Signal(SIGKILL);
  EXPECT_EQ(server.Wait(20s), 128 + SIGKILL);
  auto job = TCompanyStore(database, false).ReadJob(jobId);
  ASSERT_TRUE(job.has_value());
  EXPECT_EQ(job->UserId, "U001");
}

TEST(AppServerProcess, RefusesAMissingDatabase) {
  TempFolder folder;
  Process server({Program("appserver"), "--database", folder / "missing.db", "--port", "0"});
  EXPECT_EQ(server.Wait(20s), 1);
  EXPECT_NE(server.ReadLine(5s).find("missing.db"), std::string::npos);
}
