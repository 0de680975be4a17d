#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "FontCacheLeaks.h"
#include "RunnerFixture.h"
#include "WireCodec.h"

namespace {

constexpr double Hour = 1.0 / 24;
constexpr double Second = Hour / 3600;

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> JobsOf(const std::vector<TJobRunner::Outcome>& outcomes) {
  std::vector<std::string> jobs;
  for (const auto& o : outcomes) jobs.push_back(o.JobId);
  return jobs;
}

// Each test runs on an SQLite file and on PostgreSQL.
class JobRunner : public RunnerFixture, public testing::WithParamInterface<bool> {
 protected:
  JobRunner() : RunnerFixture(300, GetParam()) {}
};

std::string EngineName(const testing::TestParamInfo<bool>& engine) { return engine.param ? "PostgreSQL" : "SQLite"; }

}  // namespace

// Jobs to run at once go first, queued jobs in the order they came, a timed job waits for its
// time; the output flags choose the files.
TEST_P(JobRunner, RunsJobsInOrderAndAtTheirTime) {
  std::string queuedPdf = Submit([](Variant& job) { SetEnv(job, 13, int32_t{1}); });
  std::string queuedBoth = Submit([](Variant& job) { SetEnv(job, 13, int32_t{3}); });
  std::string atOnceHtml = Submit([](Variant& job) {
    SetEnv(job, 10, int32_t{1});
    SetEnv(job, 13, int32_t{2});
  });
  double start = Clock + 2 * Hour;
  std::string timed = Submit([&](Variant& job) {
    SetEnv(job, 10, int32_t{2});
    SetEnv(job, 11, Variant::Date(start));
  });
  Clock += Second;
  TJobRunner runner(RunnerOptions());
  std::vector<TJobRunner::Outcome> first = runner.RunDue();
  EXPECT_EQ(JobsOf(first), (std::vector<std::string>{atOnceHtml, queuedPdf, queuedBoth}));
  EXPECT_EQ(State(timed).Status, "queued");
  EXPECT_DOUBLE_EQ(State(timed).NextRun, start);

  std::string folder = Folder / "Reports/";
  struct Case {
    std::string Job;
    std::vector<std::string> Files;
  };
  for (const Case& c : {Case{queuedPdf, {folder + queuedPdf + ".pdf"}},
                        Case{queuedBoth, {folder + queuedBoth + ".pdf", folder + queuedBoth + ".html"}},
                        Case{atOnceHtml, {folder + atOnceHtml + ".html"}}}) {
    TCompanyStorage::JobState state = State(c.Job);
    EXPECT_EQ(state.Status, "done") << c.Job << " " << state.Reason;
    EXPECT_EQ(state.Files, c.Files) << c.Job;
    for (const std::string& file : c.Files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }

  Clock = start + Second;
  EXPECT_EQ(JobsOf(runner.RunDue()), std::vector<std::string>{timed});
  EXPECT_EQ(State(timed).Status, "done");
  EXPECT_TRUE(runner.RunDue().empty());
}

// A monthly job on the 15th at 07:05 whose assembly dates follow the previous month: each run
// reports the month before its run day and keeps its own file; the job waits for the next run.
TEST_P(JobRunner, PeriodicRunsShiftTheirDatesToTheRunDay) {
  std::string job = Submit([](Variant& job) { SetEnv(job, 13, int32_t{3}); }, true);
  TJobRunner runner(RunnerOptions());
  Clock = EncodeDate(2026, 12, 15) + 7 * Hour;
  EXPECT_TRUE(runner.RunDue().empty()) << "not before 07:05";
  struct Case {
    double When;
    std::string RunDay, Shown, NextRun;
  };
  const Case cases[] = {
      {EncodeDate(2026, 12, 15) + 8 * Hour, "20261215", "2026/11/01 ~ 2026/11/30", "20270115"},
      {EncodeDate(2027, 1, 15) + 8 * Hour, "20270115", "2026/12/01 ~ 2026/12/31", "20270215"},
  };
  int run = 0;
  for (const Case& c : cases) {
    ++run;
    Clock = c.When;
    std::vector<TJobRunner::Outcome> outcomes = runner.RunDue();
    ASSERT_EQ(outcomes.size(), 1u) << c.RunDay;
    EXPECT_EQ(outcomes[0].RunStatus, "done") << outcomes[0].Reason;
    EXPECT_EQ(outcomes[0].JobStatus, "queued");
    EXPECT_EQ(DateToYMDStr(outcomes[0].NextRun), c.NextRun);
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.html", run);
    ASSERT_EQ(outcomes[0].Files.size(), 2u);
    EXPECT_EQ(outcomes[0].Files[1], Folder / ("Reports/" + job + name));
    EXPECT_NE(FileText(outcomes[0].Files[1]).find(c.Shown), std::string::npos) << c.RunDay;
  }
  std::vector<TCompanyStorage::JobRun> runs = Store()->JobRuns(job);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].RunDay, "20261215");
  EXPECT_EQ(runs[1].RunDay, "20270115");
  EXPECT_EQ(State(job).Status, "queued");
}

// A job that cannot be read, one whose values are of the wrong kind and one of an unknown
// program each fail with their reason; the job between them runs, and an empty selection is a
// report too.
TEST_P(JobRunner, AFaultyJobFailsAlone) {
  TCompanyStorage::JobRecord garbage;
  garbage.Source = "Request";
  garbage.ProgramId = "ZELR07";
  garbage.CompanyId = "KWT01";
  garbage.UserId = "U001";
  garbage.Status = "queued";
  garbage.CreatedAt = Clock;
  garbage.JobData = "not an array";
  std::string unreadable = Store()->AddJob(DateToYMDStr(Clock), garbage);
  std::string badStatus = Submit([](Variant& job) { job.At(2).At(5) = Variant::ArrayOf({int32_t{9}, "?"}); });
  std::string empty = Submit([](Variant& job) { job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "19990101", "19990131"}); });
  std::string otherProgram = Submit([](Variant& job) { SetEnv(job, 1, "ZELR99"); });
  Clock += Second;
  std::vector<TJobRunner::Outcome> outcomes = TJobRunner(RunnerOptions()).RunDue();
  EXPECT_EQ(JobsOf(outcomes), (std::vector<std::string>{unreadable, badStatus, empty, otherProgram}));
  struct Case {
    std::string Job, Status, Reason;
  };
  for (const Case& c : {Case{unreadable, "failed", "cannot be read"}, Case{badStatus, "failed", "approval status"},
                        Case{empty, "done", ""}, Case{otherProgram, "failed", "ZELR99"}}) {
    TCompanyStorage::JobState state = State(c.Job);
    EXPECT_EQ(state.Status, c.Status) << c.Job;
    EXPECT_NE(state.Reason.find(c.Reason), std::string::npos) << state.Reason;
  }
  EXPECT_TRUE(std::filesystem::exists(Folder / ("Reports/" + empty + ".pdf")));
  EXPECT_FALSE(std::filesystem::exists(Folder / ("Reports/" + badStatus + ".pdf")));
}

// A run whose runner died keeps its job until the lease runs out; then it is run again, or
// failed once it has been tried as often as allowed. PostgreSQL times the lease by its own clock,
// so there the lease is short and the test waits for it.
TEST_P(JobRunner, AJobOfADeadRunnerIsRunAgainOrFailedAfterItsLease) {
  const bool databaseClock = GetParam();
  const double lease = databaseClock ? 1.5 * Second : 60 * Second;
  struct Case {
    int MaxAttempts;
    std::string Status;
  };
  for (const Case& c : {Case{2, "done"}, Case{1, "failed"}}) {
    std::string job = Submit();
    Clock += Second;
    std::unique_ptr<TCompanyStorage> store = Store();
    ASSERT_TRUE(store->PlanJob(job, Clock));
    ASSERT_TRUE(store->ClaimDueJob("dead runner", Clock, lease, c.MaxAttempts).has_value());
    TJobRunner::Options options = RunnerOptions();
    options.MaxAttempts = c.MaxAttempts;
    TJobRunner runner(options);
    Clock += lease / 2;
    EXPECT_TRUE(runner.RunDue().empty()) << "the lease still holds";
    EXPECT_EQ(State(job).Status, "running");
    Clock += lease / 2 + Second;
    if (databaseClock) std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    runner.RunDue();
    EXPECT_EQ(State(job).Status, c.Status) << State(job).Reason;
    EXPECT_FALSE(store->FinishRun(job, "dead runner", {}, "done", 0)) << "the dead runner's late end is ignored";
  }
}

// A run ends its job done, failed or queued again; any other state (a "running" job without an
// owner would never be claimed again) is refused and the claim stays as it was.
TEST_P(JobRunner, ARunCannotLeaveItsJobInAnotherState) {
  std::string job = Submit();
  Clock += Second;
  std::unique_ptr<TCompanyStorage> store = Store();
  ASSERT_TRUE(store->PlanJob(job, Clock));
  ASSERT_TRUE(store->ClaimDueJob("runner", Clock, 60 * Second, 3).has_value());
  for (const char* status : {"running", "", "cancelled"}) {
    EXPECT_THROW(store->FinishRun(job, "runner", {}, status, 0), std::invalid_argument) << status;
    EXPECT_EQ(State(job).Status, "running") << status;
  }
  EXPECT_TRUE(store->FinishRun(job, "runner", {}, "done", 0));
}

// Several runner threads on one queue: every job runs exactly once.
TEST_P(JobRunner, ThreadsShareTheQueueWithoutRunningAJobTwice) {
  std::vector<std::string> jobs;
  for (int i = 0; i < 8; ++i) jobs.push_back(Submit([](Variant& job) {
    job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "20261201", "20261211"});
  }));
  TJobRunner::Options options = RunnerOptions();
  options.Clock = nullptr;
  options.Threads = 3;
  options.PollInterval = std::chrono::milliseconds(50);
  TJobRunner runner(options);
  runner.Start();
  auto finished = [&] {
    for (const std::string& job : jobs)
      if (State(job).Status != "done") return false;
    return true;
  };
  for (int i = 0; i < 600 && !finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  runner.Stop();
  std::unique_ptr<TCompanyStorage> store = Store();
  for (const std::string& job : jobs) {
    EXPECT_EQ(State(job).Status, "done") << job;
    EXPECT_EQ(store->JobRuns(job).size(), 1u) << job;
  }
}

// The state shows how far a running report got; the last step seen before the run ends is the
// whole selection.
TEST_P(JobRunner, AReportShowsItsProgressWhileItRuns) {
  std::string job = Submit([](Variant& job) { job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "", ""}); });
  TJobRunner::Options options = RunnerOptions();
  std::vector<std::string> seen;
  std::unique_ptr<TCompanyStorage> watcher = Store();
  options.Clock = [&] {
    auto state = watcher->ReadJobState(job);
    if (state && state->Status == "running") seen.push_back(state->Progress);
    return Clock;
  };
  Clock += Second;
  TJobRunner(options).RunDue();
  ASSERT_FALSE(seen.empty());
  std::smatch counts;
  ASSERT_TRUE(std::regex_match(seen.back(), counts, std::regex("rows ([0-9]+) of ([0-9]+)"))) << seen.back();
  EXPECT_EQ(counts[1], counts[2]);
  EXPECT_EQ(State(job).Progress, "") << "a finished job shows no progress";
}

// Stopping the runner stops a long report at once and gives its job back unfinished: no file,
// no recorded run, and the next runner runs it in full.
namespace {

class LongJobRunner : public RunnerFixture, public testing::WithParamInterface<bool> {
 protected:
  LongJobRunner() : RunnerFixture(3000, GetParam()) {}
};

}  // namespace

TEST_P(LongJobRunner, StoppingGivesARunningJobBack) {
  std::string job = Submit([](Variant& job) {
    job.At(2).At(2) = Variant::ArrayOf({std::string(1, '\x04'), "", ""});
    job.At(2).At(5) = Variant::ArrayOf({int32_t{4}, "all"});
  });
  TJobRunner::Options options = RunnerOptions();
  options.Clock = nullptr;
  options.Threads = 1;
  TJobRunner runner(options);
  runner.Start();
  std::unique_ptr<TCompanyStorage> store = Store();
  for (int i = 0; i < 600 && store->ReadJobState(job)->Progress.empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(store->ReadJobState(job)->Progress.empty()) << "the report did not get going";
  runner.Stop();
  EXPECT_EQ(State(job).Status, "queued");
  EXPECT_TRUE(store->JobRuns(job).empty());
  EXPECT_FALSE(std::filesystem::exists(Folder / ("Reports/" + job + ".pdf")));

  Clock = Now();
  std::vector<TJobRunner::Outcome> outcomes = TJobRunner(RunnerOptions()).RunDue();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].RunStatus, "done");
  EXPECT_EQ(store->JobRuns(job).size(), 1u);
}

// A submission wakes the runner threads: a job to run at once does not wait for the next look.
TEST_P(JobRunner, ASubmissionWakesTheRunner) {
  TJobRunner::Options options = RunnerOptions();
  options.Clock = nullptr;
  options.PollInterval = std::chrono::hours(1);
  TJobRunner runner(options);
  runner.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the threads have looked and wait
  Server.OnJobStored([&] { runner.Wake(); });
  std::string job = Submit([](Variant& job) { SetEnv(job, 10, int32_t{1}); });
  for (int i = 0; i < 300 && State(job).Status != "done"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(State(job).Status, "done");
  runner.Stop();
}

// One test program per engine (see CMakeLists.txt), so that each stays short.
INSTANTIATE_TEST_SUITE_P(Engines, JobRunner, testing::Values(KW_RUNNER_ON_POSTGRES), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, LongJobRunner, testing::Values(KW_RUNNER_ON_POSTGRES), EngineName);
