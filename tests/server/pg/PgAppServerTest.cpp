// Several application server processes on one PostgreSQL database, with clients submitting over
// TCP at once: the day's job numbers stay unique, each job runs on one server exactly once, and
// the job a killed server was running is taken over by another once its lease has run out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "BuildFolder.h"
#include "TPgCompanyStore.h"
#include "TPgScratchServer.h"
#include "TProgramRun.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"
#include "Text.h"

using namespace std::chrono_literals;

namespace {

bool Waited(const std::function<bool()>& done, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The arguments of an appserver process on the database.
std::vector<std::string> ServerArgs(const std::string& conninfo, const std::string& reports) {
  return {BuildBinFolder() + "/appserver", "--db", conninfo, "-p", "0", "--workers", "4",
          "--runner-threads", "2", "--lease", "3", "--report-folder", reports};
}

std::unique_ptr<TSocketConnection> LoggedIn(int port, const std::string& user) {
  auto connection = std::make_unique<TSocketConnection>();
  connection->SetAddress("127.0.0.1");
  connection->SetPort(port);
  connection->SetServerName(TdmReportCounter::ProgId);
  connection->SetCallTimeout(30s);
  connection->OpenSession(user, "KWT01", "demo-" + LowerCase(user));
  return connection;
}

// A job of the sample's shape over all orders, its output flags `outputs` (1 PDF, 2 HTML).
Variant Job(const std::string& user, int run, int outputs) {
  TSampleJob::Options options;
  options.UserId = user;
  Variant job = TSampleJob::Build(options);
  job.At(0).Put(13, Variant(int32_t{outputs}));
  job.At(0).Put(14, Variant("run " + std::to_string(run)));
  job.At(2).At(1) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
  job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
  return job;
}

// How often each job's run is logged as ended ("job <id> run <n> …") in the servers' logs.
std::map<std::string, int> LoggedRuns(const std::vector<std::string>& logs) {
  std::map<std::string, int> runs;
  const std::regex line("job ([0-9]{14}) run [0-9]+ (done|failed)");
  for (const std::string& log : logs)
    for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i) ++runs[(*i)[1]];
  return runs;
}

class PgAppServers : public testing::Test {
 protected:
  static void SetUpTestSuite() { Scratch() = std::make_unique<TPgScratchServer>(); }
  static void TearDownTestSuite() { Scratch().reset(); }

  void Seed(const std::string& name, int orders) {
    Conninfo = Scratch()->CreateDatabase(name);
    std::string seed = "'" + BuildBinFolder() + "/seed' --fast-password-hashes --orders " + std::to_string(orders) +
                       " --database '" + Conninfo + "' > /dev/null";
    ASSERT_EQ(std::system(seed.c_str()), 0);
  }

  std::string LogOf(int server) const { return Folder / ("appserver" + std::to_string(server) + ".log"); }

  bool AllEnded(TPgCompanyStore& store, const std::vector<std::string>& jobs) {
    for (const std::string& job : jobs) {
      std::string status = store.ReadJobState(job)->Status;
      if (status != "done" && status != "failed") return false;
    }
    return true;
  }

  static std::unique_ptr<TPgScratchServer>& Scratch() {
    static std::unique_ptr<TPgScratchServer> server;
    return server;
  }

  TempFolder Folder;
  std::string Reports = Folder / "Reports/";
  std::string Conninfo;
};

// Three servers, four clients on each submitting at once: every answer is a distinct job of
// the day, and every job is run once, by one of the servers.
TEST_F(PgAppServers, ClientsOfSeveralServersSubmitAtOnceAndEachJobRunsOnce) {
  constexpr int servers = 3, clientsPerServer = 4, jobsPerClient = 4;
  Seed("submit", 60);
  std::vector<std::unique_ptr<TProgramRun>> running;
  std::vector<int> ports;
  for (int s = 0; s < servers; ++s) running.push_back(std::make_unique<TProgramRun>(ServerArgs(Conninfo, Reports), LogOf(s)));
  for (auto& server : running) ports.push_back(server->WaitListening(30s));

  std::mutex lock;
  std::vector<std::string> answers;
  std::vector<std::string> errors;
  std::vector<std::thread> clients;
  for (int s = 0; s < servers; ++s)
    for (int c = 0; c < clientsPerServer; ++c)
      clients.emplace_back([&, s, c] {
        char user[8];
        std::snprintf(user, sizeof user, "U%03d", 1 + (s * clientsPerServer + c) % 12);
        try {
          auto connection = LoggedIn(ports[s], user);
          for (int j = 0; j < jobsPerClient; ++j) {
            std::string id = connection->AppServer()->Call("Request", {Job(user, j, 2)}).ToString();
            std::lock_guard guard(lock);
            if (id.size() == 14) answers.push_back(id);
            else errors.push_back(connection->AppServer()->Call("ErrorDescript").ToString());
          }
        } catch (const std::exception& e) {
          std::lock_guard guard(lock);
          errors.push_back(e.what());
        }
      });
  for (auto& client : clients) client.join();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(answers.size(), static_cast<size_t>(servers * clientsPerServer * jobsPerClient));
  EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), answers.size()) << "a number given twice";

  TPgCompanyStore store(Conninfo, 2);
  ASSERT_TRUE(Waited([&] { return AllEnded(store, answers); }, 40s)) << running[0]->Logged();
  std::vector<std::string> logs;
  for (auto& server : running) logs.push_back(server->Logged());
  std::map<std::string, int> logged = LoggedRuns(logs);
  for (const std::string& job : answers) {
    TPgCompanyStore::JobState state = *store.ReadJobState(job);
    EXPECT_EQ(state.Status, "done") << job << ": " << state.Reason;
    EXPECT_EQ(state.RunCount, 1) << job;
    EXPECT_EQ(store.JobRuns(job).size(), 1u) << job;
    EXPECT_EQ(logged[job], 1) << job << " ran on more than one server, or on none";
  }
  int serversThatRan = 0;
  for (const std::string& log : logs) serversThatRan += LoggedRuns({log}).empty() ? 0 : 1;
  EXPECT_GE(serversThatRan, 2) << "the servers did not share the queue";
}

// A server killed while it runs jobs: its jobs stay claimed while the lease lasts, then another
// server takes each over and finishes it; every job ends done with one recorded run.
TEST_F(PgAppServers, AnotherServerFinishesTheJobsOfAKilledOne) {
  Seed("takeover", 3000);
  TProgramRun victim(ServerArgs(Conninfo, Reports), LogOf(0));
  int port = victim.WaitListening(30s);
  std::vector<std::string> jobs;
  {
    auto connection = LoggedIn(port, "U001");
    for (int j = 0; j < 4; ++j) jobs.push_back(connection->AppServer()->Call("Request", {Job("U001", j, 3)}).ToString());
  }
  for (const std::string& job : jobs) ASSERT_EQ(job.size(), 14u) << job;

  PgConnection watcher(Conninfo);
  const std::string owner = ":" + std::to_string(victim.Pid()) + ":";
  auto held = [&] {
    std::vector<std::string> ids;
    PgResult r = watcher.Run("SELECT JOB_ID FROM JOB_QUEUE WHERE STATUS = 'running' AND strpos(CLAIMED_BY, $1::text) > 0",
                             PgParams().Text(owner));
    for (int i = 0; i < r.Rows(); ++i) ids.push_back(r.Text(i, 0));
    return ids;
  };
  ASSERT_TRUE(Waited([&] { return !held().empty(); }, 30s)) << "no job started\n" << victim.Logged();
  std::vector<std::string> orphaned = held();
  victim.Kill();
  auto killed = std::chrono::steady_clock::now();
  // The shortest lease left on the orphaned jobs when their server died: the last renewal may
  // have come well before the kill, so the jobs may be taken over sooner than a whole lease.
  PgResult left = watcher.Run(
      "SELECT coalesce(min(extract(epoch FROM LEASE_UNTIL - clock_timestamp())), 0) FROM JOB_QUEUE "
      "WHERE STATUS = 'running' AND strpos(CLAIMED_BY, $1::text) > 0",
      PgParams().Text(owner));
  auto leaseLeft = std::chrono::duration<double>(std::stod(left.Text(0, 0)));

  TProgramRun heir(ServerArgs(Conninfo, Reports), LogOf(1));
  heir.WaitListening(30s);
  TPgCompanyStore early(Conninfo, 1);
  std::vector<std::string> stillRunning;
  for (const std::string& job : orphaned)
    if (early.ReadJobState(job)->Status == "running") stillRunning.push_back(job);
  if (std::chrono::steady_clock::now() - killed + 500ms < leaseLeft) {
    EXPECT_EQ(stillRunning, orphaned) << "a job was taken over before its lease ran out";
  }
  TPgCompanyStore store(Conninfo, 2);
  ASSERT_TRUE(Waited([&] { return AllEnded(store, jobs); }, 45s)) << heir.Logged();
  std::map<std::string, int> byHeir = LoggedRuns({heir.Logged()});
  for (const std::string& job : jobs) {
    TPgCompanyStore::JobState state = *store.ReadJobState(job);
    EXPECT_EQ(state.Status, "done") << job << ": " << state.Reason;
    EXPECT_EQ(state.RunCount, 1) << job;
    EXPECT_EQ(state.Files.size(), 2u) << job;
    EXPECT_EQ(store.JobRuns(job).size(), 1u) << job;
  }
  for (const std::string& job : orphaned) EXPECT_EQ(byHeir[job], 1) << job << " was not finished by the other server";
}

// `appserver --check` on a connection string: the connection, the database's state and layout,
// and whether anyone can log in.
TEST_F(PgAppServers, CheckNamesWhatIsWrongWithTheDatabase) {
  Seed("checked", 10);
  std::string empty = Scratch()->CreateDatabase("unseeded");
  std::string readOnly = Scratch()->CreateDatabase("readonly");
  PgConnection(Scratch()->Conninfo()).Exec("ALTER DATABASE readonly SET default_transaction_read_only = on");
  struct Case {
    std::string Database, Expected;
    int Code;
  };
  const Case cases[] = {
      {Conninfo, "check database: ok", 0},
      {empty, "nobody can log in", 1},
      {Scratch()->Conninfo("missing"), "missing", 1},
      {readOnly, "read-only", 1},
  };
  for (const Case& c : cases) {
    std::string command = "'" + BuildBinFolder() + "/appserver' --check --db '" + c.Database + "' --report-folder '" +
                          Reports + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = ::pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.Code) << output;
    EXPECT_NE(output.find(c.Expected), std::string::npos) << output;
    EXPECT_EQ(output.find("database file and folder"), std::string::npos) << output;
  }
}

}  // namespace
