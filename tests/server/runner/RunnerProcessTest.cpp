#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BuildFolder.h"
#include "RunnerFixture.h"
#include "TCompanyStore.h"
#include "TProgramRun.h"
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace {

// The arguments of the daemon with its runner.
std::vector<std::string> DaemonArgs(const std::string& database, const std::string& reports) {
  return {BuildBinFolder() + "/appserver", "--db", database, "-p", "0", "--runner-threads", "2",
          "--lease", "4", "--report-folder", reports};
}

class RunnerProcess : public RunnerFixture {
 protected:
  RunnerProcess() : RunnerFixture(3000) {}
};

std::string ReadLog(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Waited(const std::function<bool()>& done, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

// The daemon is killed while it runs jobs. After a restart the jobs it held stay untouched while
// their lease lasts, then each is run again; none is lost and each has exactly one recorded run.
TEST_F(RunnerProcess, JobsOfAKilledDaemonAreRunAgainAfterARestart) {
  std::vector<std::string> jobs;
  for (int i = 0; i < 6; ++i) jobs.push_back(Submit([](Variant& job) {
    job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
    SetEnv(job, 13, int32_t{3});
  }));
  std::string reports = Folder / "Reports/";
  std::string log = Folder / "appserver.log";
  TCompanyStore store(Database, false);
  auto running = [&] {
    std::vector<std::string> held;
    for (const std::string& job : jobs)
      if (store.ReadJobState(job)->Status == "running") held.push_back(job);
    return held;
  };
  std::vector<std::string> held;
  {
    TProgramRun first(DaemonArgs(Database, reports), log);
    ASSERT_TRUE(Waited([&] { return !(held = running()).empty(); }, 60s)) << "no job started";
    first.Kill();
  }
  auto killed = std::chrono::steady_clock::now();
  held = running();
  ASSERT_FALSE(held.empty());

  TProgramRun second(DaemonArgs(Database, reports), log);
  std::this_thread::sleep_for(500ms);
  if (std::chrono::steady_clock::now() - killed < 3s) {
    for (const std::string& job : held) EXPECT_EQ(store.ReadJobState(job)->Status, "running") << job << " taken early";
  }

  auto finished = [&] {
    for (const std::string& job : jobs) {
      std::string status = store.ReadJobState(job)->Status;
      if (status != "done" && status != "failed") return false;
    }
    return true;
  };
  ASSERT_TRUE(Waited(finished, 120s));
  for (const std::string& job : jobs) {
    TCompanyStore::JobState state = *store.ReadJobState(job);
    EXPECT_EQ(state.Status, "done") << job << ": " << state.Reason << "\n" << ReadLog(log);
    EXPECT_EQ(store.JobRuns(job).size(), 1u) << job;
    EXPECT_EQ(state.Files.size(), 2u) << job;
  }
  for (const auto& entry : std::filesystem::directory_iterator(reports))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

namespace {

// Runs a program to its end; answers its exit code and standard output.
std::pair<int, std::string> RunToEnd(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, output};
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class Drain : public RunnerFixture {};

}  // namespace

// The demo's drain step: every due job runs, each run is printed with its state and files, and
// the exit code says whether all succeeded.
TEST_F(Drain, RunsTheDueJobsAndPrintsThem) {
  std::string good = Submit([](Variant& job) { SetEnv(job, 13, int32_t{3}); });
  std::string command = BuildBinFolder() + "/appserver --db '" + Database + "' --drain --report-folder '" +
                        Folder / "Reports" + "' 2>/dev/null";
  auto [code, output] = RunToEnd(command);
  EXPECT_EQ(code, 0) << output;
  nlohmann::json printed = nlohmann::json::parse(output);
  ASSERT_EQ(printed["runs"].size(), 1u);
  EXPECT_EQ(printed["runs"][0]["job"], good);
  EXPECT_EQ(printed["runs"][0]["state"], "done");
  EXPECT_EQ(printed["runs"][0]["files"].size(), 2u);
  EXPECT_EQ(printed["succeeded"], true);

  // A job whose values are wrong and one that cannot even be read both fail the drain.
  std::string bad = Submit([](Variant& job) { job.At(2).At(6) = "maybe"; });
  TCompanyStore::JobRecord garbage = *TCompanyStore(Database, false).ReadJob(good);
  garbage.JobData = "not an array";
  garbage.Status = "queued";
  std::string unreadable = TCompanyStore(Database, false).AddJob(good.substr(0, 8), garbage);
  std::tie(code, output) = RunToEnd(command);
  EXPECT_EQ(code, 1) << output;
  printed = nlohmann::json::parse(output);
  ASSERT_EQ(printed["runs"].size(), 2u) << "the done job is not run again";
  EXPECT_EQ(printed["succeeded"], false);
  struct Case {
    std::string Job, Reason;
  };
  const Case cases[] = {{bad, "cost flag"}, {unreadable, "cannot be read"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& run : printed["runs"]) {
      if (run["job"] != c.Job) continue;
      found = true;
      EXPECT_EQ(run["state"], "failed");
      EXPECT_NE(run["reason"].get<std::string>().find(c.Reason), std::string::npos) << run.dump();
    }
    EXPECT_TRUE(found) << c.Job;
  }
}
