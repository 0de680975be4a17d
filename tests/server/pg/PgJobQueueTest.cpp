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

TEST_F(PgJobQueueTest, ServersClaimingAtOnceTakeEveryJobExactlyOnce) {
  constexpr int jobs = 120, servers = 3, threadsPerServer = 4;
  std::vector<std::unique_ptr<TPgCompanyStore>> stores;
  for (int s = 0; s < servers; ++s) stores.push_back(std::make_unique<TPgCompanyStore>(Conninfo(), threadsPerServer));
  for (int j = 0; j < jobs; ++j) stores[j % servers]->AddJob("20261212", Job());

  std::mutex lock;
  std::map<std::string, int> claims;
  std::atomic<int> unfinished{0};
  std::vector<std::thread> workers;
  for (int s = 0; s < servers; ++s)
    for (int t = 0; t < threadsPerServer; ++t)
      workers.emplace_back([&, s] {
        std::string serverId = "server-" + std::to_string(s);
        while (auto claimed = stores[s]->ClaimNextJob(serverId, 60s, 0)) {
          {
            std::lock_guard guard(lock);
            ++claims[claimed->Job.JobId];
          }
          if (!stores[s]->FinishJob(serverId, claimed->Job.JobId, "done", "ok", 1)) ++unfinished;
        }
      });
  for (auto& w : workers) w.join();
  EXPECT_EQ(claims.size(), static_cast<size_t>(jobs));
  for (const auto& [id, count] : claims) EXPECT_EQ(count, 1) << id;
  EXPECT_EQ(unfinished, 0);
  EXPECT_EQ(stores[0]->ReadJob("20261212000001")->Status, "done");
}

// A job whose row another transaction holds is passed over at once, not waited for.
TEST_F(PgJobQueueTest, ClaimPassesOverAJobLockedByAnotherServer) {
  TPgCompanyStore store(Conninfo());
  store.AddJob("20261212", Job());
  store.AddJob("20261212", Job());
  PgConnection other(Conninfo());
  PgConnection::Transaction holding(other);
  other.Run("SELECT 1 FROM JOB_QUEUE WHERE JOB_NO = $1::bigint FOR UPDATE", PgParams().Int(20261212000001));
  std::optional<TPgCompanyStore::ClaimedJob> claimed = store.ClaimNextJob("B", 60s, 0);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Job.JobId, "20261212000002");
  EXPECT_FALSE(store.ClaimNextJob("B", 60s, 0));
}

TEST_F(PgJobQueueTest, ExpiredLeaseIsTakenOverAndTheLateServerCannotFinish) {
  TPgCompanyStore serverA(Conninfo()), serverB(Conninfo());
  std::string id = serverA.AddJob("20261212", Job());

  std::optional<TPgCompanyStore::ClaimedJob> first = serverA.ClaimNextJob("A", 1500ms, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Job.JobId, id);
  EXPECT_EQ(first->Job.Status, "running");
  EXPECT_EQ(first->Attempts, 1);
  EXPECT_FALSE(serverB.ClaimNextJob("B", 1500ms, 0));  // A's lease holds
  EXPECT_TRUE(serverA.RenewLease("A", id, 300ms));
  EXPECT_FALSE(serverB.RenewLease("B", id, 300ms));

  std::this_thread::sleep_for(500ms);  // A is gone: its lease runs out
  std::optional<TPgCompanyStore::ClaimedJob> takeover = serverB.ClaimNextJob("B", 60s, 0);
  ASSERT_TRUE(takeover);
  EXPECT_EQ(takeover->Job.JobId, id);
  EXPECT_EQ(takeover->Attempts, 2);
  EXPECT_FALSE(serverA.RenewLease("A", id, 60s));
  EXPECT_FALSE(serverA.FinishJob("A", id, "failed", "late", 2));
  EXPECT_TRUE(serverB.FinishJob("B", id, "done", "printed", 3));
  EXPECT_FALSE(serverB.FinishJob("B", id, "done", "twice", 4));
  std::optional<TPgCompanyStore::JobRecord> job = serverA.ReadJob(id);
  EXPECT_EQ(job->Status, "done");
  EXPECT_EQ(job->MessageLog, "printed");
  EXPECT_FALSE(serverA.ClaimNextJob("A", 60s, 0));
}

TEST_F(PgJobQueueTest, OnlyDueQueuedJobsAreClaimedAndAJobCanBePutBack) {
  TPgCompanyStore store(Conninfo());
  TPgCompanyStore::JobRecord timed = Job();
  timed.RunMode = 2;
  timed.StartTime = 46100.5;
  TPgCompanyStore::JobRecord logged = Job();
  logged.Source = "Request1";
  logged.Status = "logged";
  std::string timedId = store.AddJob("20261212", timed);
  store.AddJob("20261212", logged);

  EXPECT_FALSE(store.ClaimNextJob("A", 60s, 46100.4));
  std::optional<TPgCompanyStore::ClaimedJob> claimed = store.ClaimNextJob("A", 60s, 46100.5);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Job.JobId, timedId);
  for (const char* status : {"running", "", "logged"})
    EXPECT_THROW(store.FinishJob("A", timedId, status, "", 1), std::invalid_argument) << status;
  EXPECT_TRUE(store.FinishJob("A", timedId, "queued", "again tomorrow", 1));
  claimed = store.ClaimNextJob("B", 60s, 46200);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Job.JobId, timedId);
  EXPECT_EQ(claimed->Attempts, 2);
}

TEST_F(PgJobQueueTest, ServersOpeningANewDatabaseTogetherAllStart) {
  std::atomic<int> failures{0};
  std::vector<std::thread> servers;
  for (int s = 0; s < 6; ++s)
    servers.emplace_back([&] {
      try {
        TPgCompanyStore store(Conninfo(), 1);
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
