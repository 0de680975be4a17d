// Several servers on one database: numbering under concurrent submission from several processes,
// claims that never take a job twice, and leases that hand a dead server's jobs to another.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "PgStoreFixture.h"

using namespace std::chrono_literals;

namespace {

class PgJobQueueTest : public PgStoreFixture {};

// Each child process submits with several threads through one store and writes the identifiers
// it was answered, one per line, into its pipe.
TEST_F(PgJobQueueTest, ProcessesSubmittingAtOnceGetDistinctNumbersOfTheDay) {
  AddJobOwners();
  constexpr int processes = 4, threads = 4, jobsPerThread = 15;
  TPgCompanyStore{Conninfo()};  // the tables exist before the children race for them
  std::vector<std::pair<pid_t, int>> children;
  for (int p = 0; p < processes; ++p) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      int failed = 0;
      try {
        TPgCompanyStore store(Conninfo(), threads);
        std::mutex outputLock;
        std::string output;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
          workers.emplace_back([&] {
            for (int j = 0; j < jobsPerThread; ++j) {
              std::string id = store.AddJob("20261212", Job());
              std::lock_guard guard(outputLock);
              output += id + "\n";
            }
          });
        for (auto& w : workers) w.join();
        failed = ::write(fds[1], output.data(), output.size()) == static_cast<ssize_t>(output.size()) ? 0 : 1;
      } catch (...) {
        failed = 1;
      }
      ::_exit(failed);
    }
    ::close(fds[1]);
    children.emplace_back(child, fds[0]);
  }

  std::multiset<std::string> ids;
  for (auto [child, fd] : children) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      ids.insert(text.substr(start, end - start));
  }
  constexpr int total = processes * threads * jobsPerThread;
  ASSERT_EQ(ids.size(), static_cast<size_t>(total));
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());  // no number twice
  for (const std::string& id : ids) {
    ASSERT_EQ(id.substr(0, 8), "20261212");
    EXPECT_LE(std::stoi(id.substr(8)), total) << id;  // no failed submission: no number skipped
  }
  EXPECT_EQ(TPgCompanyStore(Conninfo()).JobCount(), total);
}

// A submission sent again to several servers at once is stored once; every server answers its
// identifier (the numbers the others drew are skipped).
TEST_F(PgJobQueueTest, SameRequestKeyAtOnceOnSeveralServersStoresOneJob) {
  AddJobOwners();
  constexpr int servers = 8;
  std::vector<std::unique_ptr<TPgCompanyStore>> stores;
  for (int s = 0; s < servers; ++s) stores.push_back(std::make_unique<TPgCompanyStore>(Conninfo(), 1));
  std::atomic<int> ready{0};
  std::vector<std::string> answers(servers);
  std::vector<std::thread> threads;
  for (int s = 0; s < servers; ++s)
    threads.emplace_back([&, s] {
      ++ready;
      while (ready < servers) std::this_thread::yield();
      answers[s] = stores[s]->AddJob("20261212", Job("U001", "resent"));
    });
  for (auto& t : threads) t.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, answers[0]);
  EXPECT_EQ(stores[0]->JobCount(), 1);
  EXPECT_EQ(stores[0]->ReadJob(answers[0])->RequestKey, "resent");
  std::string next = stores[0]->AddJob("20261212", Job());
  EXPECT_GT(next, answers[0]);
}

constexpr double Second = 1.0 / 86400;

// A job submitted and planned to run at `due` (runner days).
std::string Queued(TPgCompanyStore& store, double due, int runMode = 0) {
  TPgCompanyStore::JobRecord job;
  job.Source = "Request";
  job.ProgramId = "ZELR07";
  job.CompanyId = "DEMO";
  job.UserId = "U001";
  job.RunMode = runMode;
  job.Status = "queued";
  job.JobData = "job";
  std::string id = store.AddJob("20261212", job);
  EXPECT_TRUE(store.PlanJob(id, due));
  return id;
}

TPgCompanyStore::JobRun RunOf(const TPgCompanyStore::ClaimedJob& claimed, double finishedAt = 2) {
  TPgCompanyStore::JobRun run;
  run.RunNo = claimed.RunNo;
  run.DueAt = claimed.DueAt;
  run.StartedAt = 1;
  run.FinishedAt = finishedAt;
  run.Status = "done";
  run.Files = {"/reports/" + claimed.JobId + ".pdf"};
  return run;
}

TEST_F(PgJobQueueTest, ServersClaimingAtOnceTakeEveryJobExactlyOnce) {
  AddJobOwners();
  constexpr int jobs = 120, servers = 3, threadsPerServer = 4;
  std::vector<std::unique_ptr<TPgCompanyStore>> stores;
  for (int s = 0; s < servers; ++s) stores.push_back(std::make_unique<TPgCompanyStore>(Conninfo(), threadsPerServer));
  std::vector<std::string> ids;
  for (int j = 0; j < jobs; ++j) ids.push_back(Queued(*stores[j % servers], 1));

  std::mutex lock;
  std::map<std::string, int> claims;
  std::atomic<int> unfinished{0};
  std::vector<std::thread> workers;
  for (int s = 0; s < servers; ++s)
    for (int t = 0; t < threadsPerServer; ++t)
      workers.emplace_back([&, s] {
        std::string owner = "server-" + std::to_string(s);
        while (auto claimed = stores[s]->ClaimDueJob(owner, 1, 60 * Second, 2)) {
          {
            std::lock_guard guard(lock);
            ++claims[claimed->JobId];
          }
          if (!stores[s]->FinishRun(claimed->JobId, owner, RunOf(*claimed), "done", 0)) ++unfinished;
        }
      });
  for (auto& w : workers) w.join();
  EXPECT_EQ(claims.size(), static_cast<size_t>(jobs));
  for (const auto& [id, count] : claims) EXPECT_EQ(count, 1) << id;
  EXPECT_EQ(unfinished, 0);
  for (const std::string& id : ids) {
    EXPECT_EQ(stores[0]->ReadJobState(id)->Status, "done") << id;
    EXPECT_EQ(stores[0]->JobRuns(id).size(), 1u) << id;
  }
}

// A job whose row another transaction holds is passed over at once, not waited for.
TEST_F(PgJobQueueTest, ClaimPassesOverAJobLockedByAnotherServer) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  std::string held = Queued(store, 1);
  std::string free = Queued(store, 1);
  PgConnection other(Conninfo());
  PgConnection::Transaction holding(other);
  other.Run("SELECT 1 FROM JOB_QUEUE WHERE JOB_NO = $1::bigint FOR UPDATE", PgParams().Int(std::stoll(held)));
  std::optional<TPgCompanyStore::ClaimedJob> claimed = store.ClaimDueJob("B", 1, 60 * Second, 2);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->JobId, free);
  EXPECT_FALSE(store.ClaimDueJob("B", 1, 60 * Second, 2));
}

// The lease runs out by the database's clock whatever the runners' clocks say; the lease end a
// runner asks for counts from the moment it claimed, by its own clock.
TEST_F(PgJobQueueTest, ExpiredLeaseIsTakenOverAndTheLateServerCannotFinish) {
  AddJobOwners();
  TPgCompanyStore serverA(Conninfo()), serverB(Conninfo());
  std::string id = Queued(serverA, 1);
  const double clockA = 100, clockB = 90000;  // far apart, and far from the database's

  std::optional<TPgCompanyStore::ClaimedJob> first = serverA.ClaimDueJob("A", clockA, 0.4 * Second, 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->JobId, id);
  EXPECT_EQ(first->RunNo, 1);
  EXPECT_EQ(first->Attempts, 1);
  EXPECT_EQ(serverB.ReadJobState(id)->Status, "running");
  EXPECT_FALSE(serverB.ClaimDueJob("B", clockB, 60 * Second, 2));  // A's lease holds
  EXPECT_TRUE(serverA.RenewLease(id, "A", clockA + 60 * Second, "rows 1 of 2"));
  EXPECT_FALSE(serverB.RenewLease(id, "B", clockB + 60 * Second, ""));
  EXPECT_EQ(serverB.ReadJobState(id)->Progress, "rows 1 of 2");
  std::this_thread::sleep_for(700ms);
  EXPECT_FALSE(serverB.ClaimDueJob("B", clockB, 60 * Second, 2));  // renewed for a minute
  EXPECT_TRUE(serverA.RenewLease(id, "A", clockA + 0.8 * Second, ""));  // A asks for less
  std::this_thread::sleep_for(300ms);  // A is gone: its lease runs out

  std::optional<TPgCompanyStore::ClaimedJob> takeover = serverB.ClaimDueJob("B", clockB, 60 * Second, 2);
  ASSERT_TRUE(takeover);
  EXPECT_EQ(takeover->JobId, id);
  EXPECT_EQ(takeover->RunNo, 1);
  EXPECT_EQ(takeover->Attempts, 2);
  EXPECT_FALSE(serverA.RenewLease(id, "A", clockA + 60 * Second, ""));
  EXPECT_FALSE(serverA.FinishRun(id, "A", RunOf(*first), "failed", 0));
  EXPECT_FALSE(serverA.ReleaseJob(id, "A"));
  EXPECT_TRUE(serverB.FinishRun(id, "B", RunOf(*takeover, clockB), "done", 0));
  EXPECT_FALSE(serverB.FinishRun(id, "B", RunOf(*takeover), "done", 0));
  std::optional<TPgCompanyStore::JobState> job = serverA.ReadJobState(id);
  EXPECT_EQ(job->Status, "done");
  EXPECT_EQ(job->RunCount, 1);
  EXPECT_EQ(job->FinishedAt, clockB);
  std::vector<TPgCompanyStore::JobRun> runs = serverA.JobRuns(id);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].FinishedAt, clockB);
  EXPECT_FALSE(serverA.ClaimDueJob("A", clockA, 60 * Second, 2));
}

// A job whose runs were interrupted `maxAttempts` times is failed rather than claimed again.
TEST_F(PgJobQueueTest, JobAbandonedTooOftenFails) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  std::string id = Queued(store, 1);
  ASSERT_TRUE(store.ClaimDueJob("A", 1, 0.2 * Second, 2));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(store.FailAbandonedJobs(5, 2, "too often").empty());  // one attempt so far
  ASSERT_TRUE(store.ClaimDueJob("B", 1, 0.2 * Second, 2));
  EXPECT_TRUE(store.FailAbandonedJobs(5, 2, "too often").empty());  // B's lease holds
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(store.ClaimDueJob("C", 1, 60 * Second, 2));
  EXPECT_EQ(store.FailAbandonedJobs(5, 2, "too often"), std::vector<std::string>{id});
  std::optional<TPgCompanyStore::JobState> job = store.ReadJobState(id);
  EXPECT_EQ(job->Status, "failed");
  EXPECT_EQ(job->Reason, "too often");
  EXPECT_EQ(job->FinishedAt, 5);
  EXPECT_FALSE(store.FinishRun(id, "B", {}, "done", 0));
}

// Due by the planned run; jobs to run at once first; a periodic job back in the queue for its
// next run; a stopping runner's job given back without counting the attempt; cancelling.
TEST_F(PgJobQueueTest, ClaimOrderNextRunsReleaseAndCancel) {
  AddJobOwners();
  TPgCompanyStore store(Conninfo());
  std::string timed = Queued(store, 46100.5);
  std::string urgent = Queued(store, 46100.6, 1);
  std::string cancelled = Queued(store, 46300);
  EXPECT_FALSE(store.PlanJob(timed, 1));  // planned once
  EXPECT_EQ(store.NextDueTime(), 46100.5);

  EXPECT_FALSE(store.ClaimDueJob("A", 46100.4, 60 * Second, 2));
  std::optional<TPgCompanyStore::ClaimedJob> claimed = store.ClaimDueJob("A", 46100.7, 60 * Second, 2);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->JobId, urgent);
  EXPECT_TRUE(store.ReleaseJob(urgent, "A"));
  claimed = store.ClaimDueJob("A", 46100.7, 60 * Second, 2);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->JobId, urgent);
  EXPECT_EQ(claimed->Attempts, 1);  // the given-back claim did not count
  EXPECT_NEAR(*store.NextDueTime(), 46100.5, 1e-9);  // the timed job; the lease ends later

  for (const char* status : {"running", "", "logged"})
    EXPECT_THROW(store.FinishRun(urgent, "A", RunOf(*claimed), status, 0), std::invalid_argument) << status;
  EXPECT_TRUE(store.FinishRun(urgent, "A", RunOf(*claimed), "queued", 46200));
  claimed = store.ClaimDueJob("B", 46100.7, 60 * Second, 2);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->JobId, timed);
  EXPECT_NEAR(*store.NextDueTime(), 46100.7 + 60 * Second, 1e-6);  // the running job's lease
  EXPECT_TRUE(store.FinishRun(timed, "B", RunOf(*claimed), "done", 0));
  claimed = store.ClaimDueJob("B", 46200, 60 * Second, 2);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->JobId, urgent);
  EXPECT_EQ(claimed->RunNo, 2);
  EXPECT_EQ(claimed->DueAt, 46200);

  EXPECT_FALSE(store.CancelJob(urgent));  // running
  EXPECT_TRUE(store.CancelJob(cancelled));
  EXPECT_FALSE(store.FailQueuedJob(cancelled, "late", 1));
  EXPECT_EQ(store.ReadJobState(cancelled)->Status, "cancelled");
  EXPECT_FALSE(store.ClaimDueJob("B", 46400, 60 * Second, 2));
}

TEST_F(PgJobQueueTest, ServersOpeningANewDatabaseTogetherAllStart) {
  std::atomic<int> failures{0};
  std::vector<std::thread> servers;
  for (int s = 0; s < 6; ++s)
    servers.emplace_back([&] {
      try {
        TPgCompanyStore store(Conninfo(), 1);
        AddJobOwners(store);
        store.AddJob("20261212", Job());
      } catch (...) {
        ++failures;
      }
    });
  for (auto& s : servers) s.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(TPgCompanyStore(Conninfo()).JobCount(), 6);
}

}  // namespace
