// pg_bench: report-job submissions per second with 32 clients spread over one, two and three
// server processes against one database: PostgreSQL (a private server in a temporary folder,
// every commit flushed) and the embedded SQLite store (WAL, FULL sync) in the same run, on the same
// disk. Prints two tables: the store alone (each process one store, its clients threads calling
// AddJob), and the application server (real appserver processes, the clients logged in over TCP
// calling Request, spread over the servers).
//
//   pg_bench [--seconds S] [--clients N]
//
// For the first table the program runs itself as the server processes: pg_bench --worker <engine>
// <database> <threads> <start> <seconds>, where start is a moment of the monotonic clock, shared
// by all processes. The second runs appserver and seed from the folder of this program.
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

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "TCompanyStore.h"
#include "TPgCompanyStore.h"
#include "TPgScratchServer.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "Text.h"

extern char** environ;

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

void Print(const Row& row) {
  std::printf("%-11s %9d %10ld %9.0f %10.0f %10.0f %8ld\n", row.Engine.c_str(), row.Processes, row.Jobs, row.PerSecond,
              row.P50Us, row.P99Us, row.Failures);
  std::fflush(stdout);
}

void PrintHeading() {
  std::printf("%-11s %9s %10s %9s %10s %10s %8s\n", "engine", "processes", "jobs", "jobs/s", "p50 us", "p99 us",
              "failures");
}

// An appserver process without a job runner, its standard error in a log file; stopped at the end.
class TServedProcess {
 public:
  TServedProcess(const std::string& folder, const std::string& database, const std::string& log, int clients)
      : FLog(log) {
    std::string limit = std::to_string(clients + 4);
    std::vector<std::string> args = {folder + "/appserver", "--db", database, "-p", "0", "--no-runner",
                                     "--max-clients", limit, "--max-clients-per-address", limit};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }
  ~TServedProcess() {
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
  }
  TServedProcess(const TServedProcess&) = delete;
  TServedProcess& operator=(const TServedProcess&) = delete;

  // The port of its "listening on" line.
  int Port() const {
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (auto deadline = Clock::now() + std::chrono::seconds(30); Clock::now() < deadline;) {
      std::ifstream in(FLog);
      std::stringstream text;
      text << in.rdbuf();
      std::string log = text.str();
      std::smatch port;
      if (std::regex_search(log, port, listening)) return std::stoi(port[1]);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("appserver is not listening, see " + FLog);
  }

 private:
  std::string FLog;
  pid_t FPid = -1;
};

// The demo user of client `c`.
std::string UserOf(int c) {
  char user[8];
  std::snprintf(user, sizeof user, "U%03d", 1 + c % 20);
  return user;
}

// Clients logged in as the demo users, spread over `processes` appserver processes on the
// database, each calling Request with a sample job until the time is up.
Row MeasureServed(const std::string& folder, const std::string& engine, const std::string& database, int processes,
                  int clients, double seconds) {
  std::vector<std::unique_ptr<TServedProcess>> servers;
  std::vector<int> ports;
  for (int p = 0; p < processes; ++p)
    servers.push_back(std::make_unique<TServedProcess>(folder, database,
                                                       folder + "/pg_bench-appserver" + std::to_string(p) + ".log",
                                                       clients));
  for (auto& server : servers) ports.push_back(server->Port());

  // Every client logs in before the clock starts, one after another.
  std::vector<std::unique_ptr<TSocketConnection>> connections;
  for (int c = 0; c < clients; ++c) {
    auto connection = std::make_unique<TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(ports[c % processes]);
    connection->SetServerName(TdmReportCounter::ProgId);
    std::string user = UserOf(c);
    connection->OpenSession(user, "KWT01", "demo-" + LowerCase(user));
    connections.push_back(std::move(connection));
  }
  auto start = Clock::now() + std::chrono::milliseconds(1500);
  auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::vector<double>> latencies(clients);
  std::atomic<long> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      try {
        TSampleJob::Options options;
        options.UserId = UserOf(c);
        Variant job = TSampleJob::Build(options);
        DispatchPtr server = connections[c]->AppServer();
        server->Call("Request", {job});  // warm: the server's store is open
        std::this_thread::sleep_until(start);
        while (Clock::now() < end) {
          auto began = Clock::now();
          if (server->Call("Request", {job}).ToString() == "ERROR") ++failures;
          else latencies[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "pg_bench: client %d: %s\n", c, e.what());
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  Row row{engine == "pg" ? "PostgreSQL" : "SQLite", processes, static_cast<long>(all.size()), failures};
  row.PerSecond = row.Jobs / seconds;
  if (!all.empty()) {
    row.P50Us = all[all.size() / 2];
    row.P99Us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return row;
}

// The demo company with its log-ins, written by the seed program.
void SeedServed(const std::string& folder, const std::string& database) {
  std::string command = "'" + folder + "/seed' --fast-password-hashes --orders 10 --database '" + database + "' > /dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("seed failed for " + database);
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
  std::printf("\nthe store alone: each process one store, its clients threads calling AddJob\n");
  PrintHeading();
  for (int processes = 1; processes <= 3; ++processes)
    for (const auto& [engine, database] : {std::pair{std::string("sqlite"), sqliteFile}, std::pair{std::string("pg"), pgDatabase}})
      Print(Measure(self, engine, database, processes, clients, seconds));

  std::string folder = std::filesystem::path(self).parent_path().string();
  std::string servedPg = server.CreateDatabase("served");
  std::string servedSqlite = server.Folder() + "/served-company.db";
  SeedServed(folder, servedPg);
  SeedServed(folder, servedSqlite);
  std::printf("\nthe application server: appserver processes, clients logged in over TCP calling Request\n");
  PrintHeading();
  for (int processes = 1; processes <= 3; ++processes)
    for (const auto& [engine, database] : {std::pair{std::string("sqlite"), servedSqlite}, std::pair{std::string("pg"), servedPg}})
      Print(MeasureServed(folder, engine, database, processes, clients, seconds));
  return 0;
}
