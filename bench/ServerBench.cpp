// server_bench: what submitting a report job costs, over TCP and in process, against the two
// things it cannot be faster than on this machine: a bare loopback round trip of the same frame
// sizes, and a bare SQLite insert of the same bytes with the same durability (WAL, FULL sync).
// Every phase is bounded by a count and a time.
#include <CLI/CLI.hpp>

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SqliteDatabase.h"
#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TPasswordHash.h"
#include "TSampleJob.h"
#include "TSessionTable.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "WireCodec.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Limits {
  int Iterations = 300;
  double Seconds = 2.0;
};

struct Latency {
  double MeanUs = 0, P50Us = 0, P99Us = 0;
};

Latency Summarise(std::vector<double> samples) {
  Latency result;
  if (samples.empty()) return result;
  std::sort(samples.begin(), samples.end());
  for (double s : samples) result.MeanUs += s / samples.size();
  result.P50Us = samples[samples.size() / 2];
  result.P99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  return result;
}

// Times every operation once per round, in turn, for up to the iteration count or the time:
// the disk and the machine change under a measurement (other work shares them), and taking the
// figures side by side keeps their ratios fair.
std::vector<Latency> MeasureLatencies(const Limits& limits, const std::vector<std::function<void()>>& operations) {
  std::vector<std::vector<double>> samples(operations.size());
  auto end = Clock::now() + std::chrono::duration<double>(limits.Seconds * operations.size());
  for (int i = 0; i < limits.Iterations && Clock::now() < end; ++i)
    for (size_t k = 0; k < operations.size(); ++k) {
      auto started = Clock::now();
      operations[k]();
      samples[k].push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
  std::vector<Latency> results;
  for (auto& s : samples) results.push_back(Summarise(std::move(s)));
  return results;
}

// Operations per second of several kinds of client groups. Each group runs one thread per client
// for a slice of the time (each client at most `limits.Iterations` times a slice); the groups
// take turns for `rounds` rounds, and each group's rate is its operations over its own time.
std::vector<double> MeasureThroughputs(const Limits& limits, const std::vector<std::vector<std::function<void()>>>& groups) {
  const int rounds = 4;
  std::vector<long> done(groups.size(), 0);
  std::vector<double> seconds(groups.size(), 0);
  for (int round = 0; round < rounds; ++round)
    for (size_t g = 0; g < groups.size(); ++g) {
      std::atomic<long> count{0};
      auto started = Clock::now();
      auto end = started + std::chrono::duration<double>(limits.Seconds / rounds);
      std::vector<std::thread> threads;
      for (const auto& operation : groups[g])
        threads.emplace_back([&, operation] {
          for (int i = 0; i < limits.Iterations && Clock::now() < end; ++i) {
            operation();
            ++count;
          }
        });
      for (auto& t : threads) t.join();
      done[g] += count;
      seconds[g] += std::chrono::duration<double>(Clock::now() - started).count();
    }
  std::vector<double> rates;
  for (size_t g = 0; g < groups.size(); ++g) rates.push_back(done[g] / seconds[g]);
  return rates;
}

std::string Frame(size_t bodySize) { return std::string(WireCodec::HeaderSize, '\0') + std::string(bodySize, 'x'); }

void SetLength(std::string& frame) {
  uint32_t length = static_cast<uint32_t>(frame.size() - WireCodec::HeaderSize);
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
}

// Answers every frame with a frame of the reply's size: the network part of a call and nothing else.
class EchoServer {
 public:
  explicit EchoServer(size_t replySize) : FReply(Frame(replySize)), FAcceptor(FIo) {
    SetLength(FReply);
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    FAcceptor.open(endpoint.protocol());
    FAcceptor.bind(endpoint);
    FAcceptor.listen();
    Accept();
    for (int i = 0; i < 4; ++i) FThreads.emplace_back([this] { FIo.run(); });
  }
  ~EchoServer() {
    FIo.stop();
    for (auto& t : FThreads) t.join();
  }
  int Port() const { return FAcceptor.local_endpoint().port(); }

 private:
  struct Connection : std::enable_shared_from_this<Connection> {
    asio::ip::tcp::socket Socket;
    const std::string& Reply;
    unsigned char Header[4];
    std::string Body;
    Connection(asio::ip::tcp::socket socket, const std::string& reply) : Socket(std::move(socket)), Reply(reply) {}
    void Read() {
      asio::async_read(Socket, asio::buffer(Header), [self = shared_from_this()](auto ec, size_t) {
        if (ec) return;
        self->Body.resize((size_t(self->Header[0]) << 24) | (size_t(self->Header[1]) << 16) | (size_t(self->Header[2]) << 8) |
                          self->Header[3]);
        asio::async_read(self->Socket, asio::buffer(self->Body), [self](auto ec2, size_t) {
          if (ec2) return;
          asio::async_write(self->Socket, asio::buffer(self->Reply), [self](auto ec3, size_t) {
            if (!ec3) self->Read();
          });
        });
      });
    }
  };

  void Accept() {
    FAcceptor.async_accept(asio::make_strand(FIo), [this](auto ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      socket.set_option(asio::ip::tcp::no_delay(true));
      std::make_shared<Connection>(std::move(socket), FReply)->Read();
      Accept();
    });
  }

  std::string FReply;
  asio::io_context FIo;
  asio::ip::tcp::acceptor FAcceptor;
  std::vector<std::thread> FThreads;
};

// A blocking client of the echo server.
class EchoClient {
 public:
  EchoClient(int port, size_t requestSize) : FSocket(FIo), FRequest(Frame(requestSize)) {
    SetLength(FRequest);
    FSocket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    FSocket.set_option(asio::ip::tcp::no_delay(true));
  }
  void RoundTrip() {
    asio::write(FSocket, asio::buffer(FRequest));
    unsigned char header[4];
    asio::read(FSocket, asio::buffer(header));
    FBody.resize((size_t(header[0]) << 24) | (size_t(header[1]) << 16) | (size_t(header[2]) << 8) | header[3]);
    asio::read(FSocket, asio::buffer(FBody));
  }

 private:
  asio::io_context FIo;
  asio::ip::tcp::socket FSocket;
  std::string FRequest;
  std::string FBody;
};

// Brings a database's write-ahead log to its steady state: written past its first checkpoint,
// so that it is reused from its start instead of growing with every commit. Done without syncing;
// only the timed work afterwards is durable.
void WarmLog(SqliteDatabase& db) {
  db.Exec("PRAGMA journal_mode=WAL");
  db.Exec("PRAGMA synchronous=OFF");
  db.Exec("CREATE TABLE IF NOT EXISTS WARM_UP (DATA BLOB NOT NULL)");
  std::string filler(4000, 'w');
  for (int i = 0; i < 1500; ++i) {
    SqliteDatabase::Transaction transaction(db);
    db.Prepare("INSERT INTO WARM_UP (DATA) VALUES (?1)").BindBlob(1, filler).Run();
    transaction.Commit();
  }
  db.Exec("DROP TABLE WARM_UP");
  db.Exec("PRAGMA synchronous=FULL");
}

// The bare engine: one row of the job's bytes per transaction, as durable as the job queue.
class BareInsert {
 public:
  BareInsert(const std::string& path, size_t bytes) : FDb(path, true), FBytes(bytes, 'j') {
    WarmLog(FDb);
    FDb.Exec("CREATE TABLE IF NOT EXISTS T (ID INTEGER PRIMARY KEY, DATA BLOB NOT NULL)");
  }
  void Insert() {
    SqliteDatabase::Transaction transaction(FDb);
    FDb.Prepare("INSERT INTO T (DATA) VALUES (?1)").BindBlob(1, FBytes).Run();
    transaction.Commit();
  }

 private:
  SqliteDatabase FDb;
  std::string FBytes;
};

const char* const BenchPassword = "bench";

// A connection with a session of the benchmark's user, as a real client has.
std::unique_ptr<TSocketConnection> Connect(int port) {
  auto connection = std::make_unique<TSocketConnection>();
  connection->SetAddress("127.0.0.1");
  connection->SetPort(port);
  connection->SetServerName(TdmReportCounter::ProgId);
  connection->OpenSession("U001", "KWT01", BenchPassword);
  return connection;
}

void PrintLatency(const char* name, const Latency& l) {
  std::printf("  %-34s mean %9.1f us   p50 %9.1f us   p99 %9.1f us\n", name, l.MeanUs, l.P50Us, l.P99Us);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures report-job submission against bare loopback and bare SQLite baselines."};
  Limits limits;
  std::string parent = std::filesystem::temp_directory_path().string();
  app.add_option("--iterations", limits.Iterations, "most operations per measurement and client")->capture_default_str();
  app.add_option("--seconds", limits.Seconds, "most seconds per measurement")->capture_default_str();
  app.add_option("--folder", parent, "folder in which a scratch folder for the databases is made")
      ->capture_default_str()
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  // A scratch folder of this run only: it is removed at the end, and nothing else is.
  const std::string folder = parent + "/kw-server-bench-" + std::to_string(getpid());
  std::filesystem::create_directory(folder);
  std::string database = folder + "/company.db";
  {
    TCompanyStore store(database, true);
    store.AddCompany("KWT01", "Benchmark company", "KWTDEMO");
    store.AddUser({"U001", "Benchmark user", "", "", ""});
    store.SetPasswordHash("U001", TPasswordHash::Make(BenchPassword, TPasswordHash::TCost::Minimum));
  }
  // The company database's log is warmed as the baseline's, and this connection keeps it for the
  // run: the last connection to close would remove it, and a server that runs keeps its log.
  SqliteDatabase warmed(database, false);
  WarmLog(warmed);

  Variant job = TSampleJob::Build({});
  WireCodec codec;
  size_t requestSize = codec.EncodeCall({TdmReportCounter::ProgId, "Request", InvokeKind::Method, {job}, {true}}).size() -
                       WireCodec::HeaderSize;
  size_t replySize = codec.EncodeReply({false, "", Variant("20261211000001"), {}}).size() - WireCodec::HeaderSize;
  size_t storedSize = codec.EncodeValue(job).size();
  std::printf("job array: request frame %zu bytes, reply frame %zu bytes, stored %zu bytes\n", requestSize, replySize,
              storedSize);
  std::printf("each measurement: at most %d operations per client or about %.1f s\n\n", limits.Iterations,
              limits.Seconds);

  TAppServerListener::Options options;
  options.Port = 0;
  options.MaxClientsPerPeer = 64;
  options.Sessions = std::make_shared<TSessionTable>(database);
  TAppServerListener listener(options, [database](const std::string&, const TCaller& caller) -> DispatchPtr {
    return std::make_shared<TdmReportCounter>(database, caller);
  });
  listener.Start();
  EchoServer echo(replySize);

  std::printf("Submission round trip (one client; all figures taken in turn)\n");
  BareInsert bare(folder + "/bare.db", storedSize);
  EchoClient echoClient(echo.Port(), requestSize);
  TdmReportCounter local(database);
  auto connection = Connect(listener.Port());
  DispatchPtr remote = connection->AppServer();
  // Figures of failing submissions would mean nothing: both paths must store the job.
  std::string refused;
  if (local.Request(job).ToString() == "ERROR") refused = local.ErrorDescript();
  else if (remote->Call("Request", {job}).ToString() == "ERROR") refused = remote->Call("ErrorDescript").ToString();
  if (!refused.empty()) {
    std::fprintf(stderr, "server_bench: the job is refused: %s\n", refused.c_str());
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::vector<Latency> latencies = MeasureLatencies(limits, {[&] { bare.Insert(); }, [&] { echoClient.RoundTrip(); },
                                                             [&] { local.Request(job); },
                                                             [&] { remote->Call("Request", {job}); },
                                                             [&] { remote->Call("SQLType"); }});
  const Latency& sqlite = latencies[0];
  const Latency& loopback = latencies[1];
  const Latency& inProcess = latencies[2];
  const Latency& overTcp = latencies[3];
  PrintLatency("baseline: bare SQLite insert", sqlite);
  PrintLatency("baseline: bare loopback round trip", loopback);
  PrintLatency("Request in process", inProcess);
  PrintLatency("Request over TCP", overTcp);
  PrintLatency("SQLType over TCP (no work)", latencies[4]);
  std::printf("  ratios (mean): in process / SQLite insert %.2f;  TCP / (loopback + SQLite insert) %.2f;"
              "  TCP / loopback %.2f\n",
              inProcess.MeanUs / sqlite.MeanUs, overTcp.MeanUs / (loopback.MeanUs + sqlite.MeanUs),
              overTcp.MeanUs / loopback.MeanUs);
  std::printf("  ratios (p50):  in process / SQLite insert %.2f;  TCP / (loopback + SQLite insert) %.2f\n\n",
              inProcess.P50Us / sqlite.P50Us, overTcp.P50Us / (loopback.P50Us + sqlite.P50Us));

  std::printf("Throughput over TCP (jobs per second; the three columns taken in turn)\n");
  std::printf("  %-8s %12s %14s %14s %10s %10s\n", "clients", "Request", "bare loopback", "bare SQLite", "/loopback",
              "/SQLite");
  auto single = std::make_shared<BareInsert>(folder + "/bare-single.db", storedSize);
  double thirtyTwo = 0, singleRate = 0;
  for (int clients : {1, 8, 32}) {
    std::vector<std::vector<std::function<void()>>> groups(4);
    groups[3].push_back([single] { single->Insert(); });
    for (int c = 0; c < clients; ++c) {
      std::shared_ptr<TSocketConnection> client = Connect(listener.Port());
      groups[0].push_back([client, &job] { client->AppServer()->Call("Request", {job}); });
      auto echoing = std::make_shared<EchoClient>(echo.Port(), requestSize);
      groups[1].push_back([echoing] { echoing->RoundTrip(); });
      auto insert = std::make_shared<BareInsert>(folder + "/bare-" + std::to_string(clients) + ".db", storedSize);
      groups[2].push_back([insert] { insert->Insert(); });
    }
    std::vector<double> rates = MeasureThroughputs(limits, groups);
    std::printf("  %-8d %12.0f %14.0f %14.0f %10.3f %10.3f\n", clients, rates[0], rates[1], rates[2], rates[0] / rates[1],
                rates[0] / rates[2]);
    if (clients == 32) {
      thirtyTwo = rates[0];
      singleRate = rates[3];
    }
  }
  std::printf("  bare single-connection SQLite insert (taken in turn with the 32 clients): %.0f per second\n\n",
              singleRate);

  std::printf("Goals (this run):\n");
  std::printf("  in process / bare SQLite insert (mean)             %6.2f   goal <= 1.20\n", inProcess.MeanUs / sqlite.MeanUs);
  std::printf("  TCP / (bare loopback + bare SQLite insert) (mean)  %6.2f   goal <= 1.20\n",
              overTcp.MeanUs / (loopback.MeanUs + sqlite.MeanUs));
  std::printf("  32 clients / bare single-connection insert rate    %6.2f   goal >= 1.00\n", thirtyTwo / singleRate);
  listener.Stop();
  std::printf("\njobs stored: %lld\n", static_cast<long long>(TCompanyStore(database, false).JobCount()));
  std::filesystem::remove_all(folder);
  return 0;
}
