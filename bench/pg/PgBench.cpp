// pg_bench: report-job submissions per second with 32 clients spread over one, two and three
// server processes, each process with one store, against one database: PostgreSQL (a private
// server in a temporary folder, every commit flushed) and the embedded SQLite store (WAL, FULL
// sync) in the same run, on the same disk. Prints one table.
//
//   pg_bench [--seconds S] [--clients N]
//
// The program runs itself as the server processes: pg_bench --worker <engine> <database> <threads>
// <start> <seconds>, where start is a moment of the monotonic clock, shared by all processes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "TCompanyStore.h"
#include "TPgCompanyStore.h"
#include "TPgScratchServer.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* JobDay = "20261212";

TCompanyStore::JobRecord SampleJob() {
  TCompanyStore::JobRecord job;
  job.Source = "Request";
  job.ProgramId = "ZELR07";
  job.CompanyId = "DEMO";
  job.UserId = "U001";
  job.DatabaseName = "DEMO";
  job.ProgramKind.push_back('R');
  job.Status = "queued";
  job.CreatedAt = 46000.5;
  job.JobData.assign(600, 'Z');  // about the size of a report job's stored array
  return job;
}

// What one server process measured: submissions and their latencies.
struct WorkerResult {
  long Jobs = 0;
  long Failures = 0;
  double P50Us = 0, P99Us = 0;
};

template <typename Store>
WorkerResult Submit(Store& store, int threads, Clock::time_point start, double seconds) {
  Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::vector<double>> latencies(threads);
  std::atomic<long> failures{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < threads; ++t)
    clients.emplace_back([&, t] {
      TCompanyStore::JobRecord job = SampleJob();
      store.AddJob(JobDay, job);  // warm: the connection is open before the clock starts
      std::this_thread::sleep_until(start);
      while (Clock::now() < end) {
        auto began = Clock::now();
        try {
          store.AddJob(JobDay, job);
          latencies[t].push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  for (auto& c : clients) c.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  WorkerResult result;
  result.Jobs = static_cast<long>(all.size());
  result.Failures = failures;
  if (!all.empty()) {
    result.P50Us = all[all.size() / 2];
    result.P99Us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return result;
}

int Worker(char** argv) {
  std::string engine = argv[0], database = argv[1];
  int threads = std::atoi(argv[2]);
  Clock::time_point start{Clock::duration(std::atoll(argv[3]))};
  double seconds = std::atof(argv[4]);
  WorkerResult r;
  if (engine == "pg") {
    TPgCompanyStore store(database, threads);
    r = Submit(store, threads, start, seconds);
  } else {
    TCompanyStore store(database, false);
    r = Submit(store, threads, start, seconds);
  }
  std::printf("%ld %ld %.1f %.1f\n", r.Jobs, r.Failures, r.P50Us, r.P99Us);
  return 0;
}

struct Row {
  std::string Engine;
  int Processes = 0;
  long Jobs = 0, Failures = 0;
  double PerSecond = 0, P50Us = 0, P99Us = 0;
};

// Runs `processes` workers with the clients split between them, all starting at one moment.
Row Measure(const std::string& self, const std::string& engine, const std::string& database, int processes, int clients,
            double seconds) {
  auto start = Clock::now() + std::chrono::milliseconds(1500);
  std::vector<std::pair<pid_t, FILE*>> workers;
  for (int p = 0; p < processes; ++p) {
    int threads = clients / processes + (p < clients % processes ? 1 : 0);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t child = ::fork();
    if (child == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      std::string threadText = std::to_string(threads), startText = std::to_string(start.time_since_epoch().count());
      std::string secondsText = std::to_string(seconds);
      ::execl(self.c_str(), self.c_str(), "--worker", engine.c_str(), database.c_str(), threadText.c_str(),
              startText.c_str(), secondsText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    workers.emplace_back(child, ::fdopen(fds[0], "r"));
  }
  Row row{engine == "pg" ? "PostgreSQL" : "SQLite", processes};
  for (auto [child, out] : workers) {
    long jobs = 0, failures = 0;
    double p50 = 0, p99 = 0;
    if (std::fscanf(out, "%ld %ld %lf %lf", &jobs, &failures, &p50, &p99) != 4) failures = -1;
    std::fclose(out);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || failures < 0) {
      std::fprintf(stderr, "pg_bench: a %s worker failed\n", engine.c_str());
      ++row.Failures;
    }
    row.Jobs += jobs;
    row.Failures += std::max(0L, failures);
    row.P50Us = std::max(row.P50Us, p50);
    row.P99Us = std::max(row.P99Us, p99);
  }
  row.PerSecond = row.Jobs / seconds;
  return row;
}

template <typename Store>
void Seed(Store& store) {
  store.AddCompany("DEMO", "Demo", "DEMO");
  store.AddUser({"U001", "Wang", "", "", ""});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "--worker") == 0) return Worker(argv + 2);
  double seconds = 3;
  int clients = 32;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--clients") == 0) clients = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  TPgScratchServer server(TPgScratchServer::Options{.Durable = true, .MaxConnections = clients + 20});
  std::string pgDatabase = server.CreateDatabase("bench");
  {
    TPgCompanyStore store(pgDatabase);
    Seed(store);
  }
  std::string sqliteFile = server.Folder() + "/sqlite-company.db";
  {
    TCompanyStore store(sqliteFile, true);
    Seed(store);
  }

  std::printf("report-job submissions, %d clients, %.1f s per run, every commit on disk\n", clients, seconds);
  std::printf("latencies: the median and 99th percentile of the slowest server process\n");
  std::printf("%-11s %9s %10s %9s %10s %10s %8s\n", "engine", "processes", "jobs", "jobs/s", "p50 us", "p99 us",
              "failures");
  for (int processes = 1; processes <= 3; ++processes)
    for (const auto& [engine, database] : {std::pair{std::string("sqlite"), sqliteFile}, std::pair{std::string("pg"), pgDatabase}}) {
      Row row = Measure(self, engine, database, processes, clients, seconds);
      std::printf("%-11s %9d %10ld %9.0f %10.0f %10.0f %8ld\n", row.Engine.c_str(), row.Processes, row.Jobs, row.PerSecond,
                  row.P50Us, row.P99Us, row.Failures);
      std::fflush(stdout);
    }
  return 0;
}
