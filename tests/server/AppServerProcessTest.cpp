/*
 * Runs the built seed and appserver programs as child processes and checks them from outside.
 * Process spawns a program with its standard error on a pipe, reads that pipe line by line under
 * deadlines, sends signals and collects the exit status; its destructor kills a child that is
 * still running. Since the server is started on port 0, ListeningPort finds the real port in the
 * server's startup line. Seed builds a demo database, and LoggedIn opens a session on it as one of
 * its users.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "BuildFolder.h"
#include "TCompanyStore.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"
#include "Text.h"
#include "WireCodec.h"

using namespace std::chrono_literals;

// The child gets the test's own environment through posix_spawn.
extern char** environ;

namespace {

std::string Program(const std::string& name) { return BuildBinFolder() + "/" + name; }

// A program of ours run with its standard error on a pipe; killed if still running at the end.
class Process {
 public:
  // posix_spawn does not search PATH, so args[0] must be a full path, which Program supplies. In
  // the child, standard error becomes the pipe's write end and the read end is closed.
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
    // The parent closes its copy of the write end, so reads see end of file once the child's
    // copies are gone.
    close(pipeEnds[1]);
    FErr = pipeEnds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }
  // The kill is followed by waitpid to reap the child. Wait sets FPid to -1 after reaping, so a
  // process that has already ended is not signalled again.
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
    // Text is read in chunks of up to 256 bytes until the buffer holds a newline. The remaining
    // time is recomputed on each pass, so the whole call stays within the timeout. A poll
    // time-out, an error or end of file returns empty, and any text without a newline stays
    // buffered.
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
    // Both the line and its newline are removed, leaving the rest for the next call.
    FBuffer.erase(0, line.size() + 1);
    return line;
  }

  void Signal(int signal) { kill(FPid, signal); }

  // The exit code, or -1 when the process has not ended in time.
  int Wait(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // The child is polled without blocking every 20 ms. A child killed by a signal is reported
      // as 128 plus the signal number, so SIGKILL gives 137.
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

// The port from the server's "listening on" line; the lines before it are kept in `before`.
int ListeningPort(Process& server, std::vector<std::string>* before = nullptr) {
  for (std::string line = server.ReadLine(20s); !line.empty(); line = server.ReadLine(20s)) {
    if (line.find("listening on 127.0.0.1:") != std::string::npos) return std::stoi(line.substr(line.rfind(':') + 1));
    if (before) before->push_back(line);
  }
  throw std::runtime_error("the server is not listening");
}

// A demo company database with cheap password hashes.
void Seed(const std::string& database) {
  // Fifty orders and cheap hashes keep seeding fast.
  Process seed({Program("seed"), "--database", database, "--orders", "50", "--fast-password-hashes"});
  if (seed.Wait(60s) != 0) throw std::runtime_error("seed failed");
}

std::unique_ptr<TSocketConnection> LoggedIn(int port, const std::string& user) {
  auto connection = std::make_unique<TSocketConnection>();
  connection->SetAddress("127.0.0.1");
  connection->SetPort(port);
  connection->SetServerName(TdmReportCounter::ProgId);
  connection->SetCallTimeout(20s);
  // The password is "demo-" plus the user id in lower case, so U001 logs in with "demo-u001".
  connection->OpenSession(user, "KWT01", "demo-" + LowerCase(user));
  return connection;
}

}  // namespace

TEST(AppServerProcess, SeedsThenServesJobsAndStopsOnSignal) {
  TempFolder folder;
  std::string database = folder / "demo.db";
  Process seed({Program("seed"), "--database", database, "--orders", "200", "--fast-password-hashes"});
  // On failure, the seed's first error line is shown.
  ASSERT_EQ(seed.Wait(60s), 0) << seed.ReadLine(1s);
  EXPECT_NE(Process({Program("seed"), "--database", database}).Wait(30s), 0);  // no silent overwrite

  Process server({Program("appserver"), "--database", database, "--port", "0", "--workers", "2"});
  int port = ListeningPort(server);

  TSocketConnection anonymous;
  anonymous.SetAddress("127.0.0.1");
  anonymous.SetPort(port);
  anonymous.SetServerName(TdmReportCounter::ProgId);
  anonymous.Open();
  // Open alone creates no session, so the call must be refused.
  EXPECT_THROW(anonymous.AppServer()->Call("SQLType"), EOleException);  // sessions are required by default

  auto connection = LoggedIn(port, "U001");
  std::string jobId = connection->AppServer()->Call("Request", {TSampleJob::Build({})}).ToString();
  ASSERT_NE(jobId, "ERROR") << connection->AppServer()->Call("ErrorDescript").ToString();
  EXPECT_TRUE(TCompanyStore(database, false).ReadJob(jobId).has_value());

  // SIGTERM must end the server with status 0, after which the open session fails.
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(20s), 0);
  EXPECT_THROW(connection->AppServer()->Call("SQLType"), EOleException);
}

TEST(AppServerProcess, TrustingLoopbackIsAnOptInThatIsLoggedAtTheStart) {
  TempFolder folder;
  std::string database = folder / "demo.db";
  Seed(database);
  Process server({Program("appserver"), "--database", database, "--port", "0", "--auth", "trusted-loopback"});
  std::vector<std::string> before;
  int port = ListeningPort(server, &before);
  // Exactly one line comes before the listening line, and it must carry the warning.
  ASSERT_EQ(before.size(), 1u);
  EXPECT_NE(before[0].find("WARNING"), std::string::npos) << before[0];
  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetPort(port);
  connection.SetServerName(TdmReportCounter::ProgId);
  connection.Open();
  EXPECT_EQ(connection.AppServer()->Call("SQLType").ToInt(), TdmReportCounter::SqlTypeSqlite);
}

// Several clients submit until the server is killed; after a restart every job that was answered
// is stored once and intact. A submission cut off by the kill may or may not be stored, but
// never twice, never in part.
TEST(AppServerProcess, EveryAnsweredJobSurvivesAKilledServerOnceAndIntact) {
  TempFolder folder;
  std::string database = folder / "company.db";
  Seed(database);
  // Four threads, each with its own session, submit up to 1000 jobs until the server is killed.
  // Each thread writes only to its own `answered` slot, and the slots are read only after join.
  auto server = std::make_unique<Process>(std::vector<std::string>{Program("appserver"), "--database", database, "--port", "0"});
  int port = ListeningPort(*server);
  const int clients = 4;
  struct Answered {
    std::string JobId;
    Variant Job;
  };
  std::vector<std::vector<Answered>> answered(clients);
  std::atomic<int> total{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      std::string user = "U00" + std::to_string(c + 1);
      try {
        auto connection = LoggedIn(port, user);
        for (int j = 0; j < 1000; ++j) {
          TSampleJob::Options options;
          options.UserId = user;
          options.Periodic = j % 2 == 1;
          Variant job = TSampleJob::Build(options);
          // This field gets a different value for every submission, so each stored job can be
          // matched to the exact data sent.
          job.At(0).Put(14, Variant("run " + std::to_string(j)));
          std::string jobId = connection->AppServer()->Call("Request", {job}).ToString();
          if (jobId == "ERROR") return;
          answered[c].push_back({jobId, job});
          ++total;
        }
      } catch (const EOleException&) {
        // the server went away mid-call
      }
    });
  auto deadline = std::chrono::steady_clock::now() + 60s;
  while (total < 40 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  server->Signal(SIGKILL);
  // 128 + SIGKILL, from Wait's mapping, shows the process died by the kill and did not exit on its
  // own.
  EXPECT_EQ(server->Wait(20s), 128 + SIGKILL);
  for (auto& thread : threads) thread.join();

  server = std::make_unique<Process>(std::vector<std::string>{Program("appserver"), "--database", database, "--port", "0"});
  // The restarted server must reach its listening line before the store is read.
  ListeningPort(*server);
  TCompanyStore store(database, false);
  std::set<std::string> ids;
  size_t count = 0;
  for (const auto& jobs : answered)
    for (const Answered& a : jobs) {
      ++count;
      ids.insert(a.JobId);
      auto record = store.ReadJob(a.JobId);
      ASSERT_TRUE(record.has_value()) << a.JobId;
      // The stored job data, once decoded, must equal the job that was sent.
      EXPECT_TRUE(WireCodec().DecodeValue(record->JobData) == a.Job) << a.JobId;
    }
  EXPECT_EQ(ids.size(), count);
  EXPECT_GE(count, 40u);
  // Each client can have at most one submission that the kill cut off, which may be stored without
  // an answer. That explains the allowance of count + clients.
  EXPECT_LE(store.JobCount(), static_cast<int64_t>(count + clients));  // at most one unanswered job per client
}

TEST(AppServerProcess, RefusesAMissingDatabase) {
  TempFolder folder;
  Process server({Program("appserver"), "--database", folder / "missing.db", "--port", "0"});
  // A missing database must end the server with status 1, and its first error line must name the
  // file.
  EXPECT_EQ(server.Wait(20s), 1);
  EXPECT_NE(server.ReadLine(5s).find("missing.db"), std::string::npos);
}

// --check answers for the settings it is given, one line per check, and serves nothing.
TEST(AppServerProcess, CheckPassesAGoodInstallationAndNamesWhatIsWrong) {
  TempFolder folder;
  const std::string good = folder / "good.db";
  Seed(good);
  { std::ofstream(folder / "broken.db") << "not a database at all, just text"; }
  struct Case {
    std::vector<std::string> Arguments;
    int Status;
    std::string Says;
  } cases[] = {
      {{"--database", good}, 0, "check listen address: ok"},
      {{"--database", folder / "missing.db"}, 1, "no database file"},
      {{"--database", folder / "broken.db"}, 1, "check database: "},
      {{"--database", good, "--address", "999.1.1.1"}, 1, "'999.1.1.1' is not an IP address"},
      {{"--database", good, "--report-folder", good}, 1, "is not a folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command{Program("appserver"), "--check"};
    command.insert(command.end(), c.Arguments.begin(), c.Arguments.end());
    Process check(command);
    std::string output;
    // Standard-error lines are collected until the program closes the pipe or stays silent for 20
    // s. The exit status and the expected text are then checked.
    for (std::string line = check.ReadLine(20s); !line.empty(); line = check.ReadLine(20s)) output += line + "\n";
    EXPECT_EQ(check.Wait(20s), c.Status) << output;
    EXPECT_NE(output.find(c.Says), std::string::npos) << output;
  }
}
