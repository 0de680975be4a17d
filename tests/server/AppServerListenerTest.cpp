/*
 * Tests TAppServerListener over real loopback sockets, each test starting its own listener on a
 * port the system picks. Objects come from a factory that the listener calls with the requested
 * name: MakeTestObject serves a TestObject only for "Test.Object", and one test serves
 * TdmReportCounter instead. Ordinary calls go through TSocketConnection, built by Client.
 * RawClient lets a test send hand-made bytes, built with Frame or WireCodec::EncodeCall, and read
 * single reply frames under a deadline. TestOptions gives the shared settings, which a test
 * changes before constructing its listener.
 */
#include <gtest/gtest.h>

#include <asio.hpp>

#include <future>
#include <set>
#include <thread>

#include "DispatchObject.h"
#include "TAppServerListener.h"
#include "TCompanyStore.h"
#include "TSampleJob.h"
#include "TSocketConnection.h"
#include "TdmReportCounter.h"
#include "TempFolder.h"
#include "WireCodec.h"

using namespace std::chrono_literals;

namespace {

// Echo answers its first argument. Sleep holds the serving thread to stand in for a long call.
// Fail throws the message the tests compare against. Names builds a reply whose size grows with
// its argument.
class TestObject : public DispatchObject {
 public:
  TestObject() {
    Method("Echo", [](std::span<Variant> args) { return Arg(args, 0); });
    Method("Sleep", [](std::span<Variant> args) {
      std::this_thread::sleep_for(std::chrono::milliseconds(Arg(args, 0).ToInt()));
      return Variant("slept");
    });
    Method("Fail", [](std::span<Variant>) -> Variant { throw EOleException("refused by the object"); });
    Method("Names", [](std::span<Variant> args) {
      std::vector<Variant> names;
      // Names gives n strings, "scheme 0" to "scheme n-1", so with n = 100000 the last one is
      // "scheme 99999".
      for (int i = 0; i < Arg(args, 0).ToInt(); ++i) names.push_back(Variant("scheme " + std::to_string(i)));
      return Variant::ArrayOf(std::move(names));
    });
  }
};

// Port 0 lets the system pick a free port, which is read back through listener.Port(). A single
// worker makes any thread held by one client visible to the others. The 300 ms frame time-out
// keeps the drop tests short, while the 5 s idle time-out stays far from it.
TAppServerListener::Options TestOptions() {
  TAppServerListener::Options options;
  options.Port = 0;
  options.Workers = 1;
  options.FrameTimeout = 300ms;
  options.IdleTimeout = 5s;
  return options;
}

// Any other name gives nullptr, which lets a test check that an unknown object fails the call and
// not the connection.
DispatchPtr MakeTestObject(const std::string& name, const TCaller&) {
  return name == "Test.Object" ? std::make_shared<TestObject>() : nullptr;
}

// A client that writes raw bytes and reads raw frames, each read bounded by a deadline.
class RawClient {
 public:
  // With `from`, the socket is bound to that local address on port 0 before connecting. The server
  // then sees that address as the peer, even though the target is still 127.0.0.1.
  explicit RawClient(int port, const char* from = nullptr) : FSocket(FIo) {
    if (from) {
      FSocket.open(asio::ip::tcp::v4());
      FSocket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(from), 0));
    }
    FSocket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  }
  void Send(const std::string& bytes) { asio::write(FSocket, asio::buffer(bytes)); }

  // The next reply frame, or nothing when the connection ends (or stays silent past the deadline).
  std::optional<WireReply> Read(std::chrono::milliseconds timeout = 3s) {
    unsigned char header[WireCodec::HeaderSize];
    // The header is read first because ReplyLength derives the body size from it. Each of the two
    // reads gets the full timeout, so a single Read can wait up to twice the timeout.
    if (!ReadExactly(header, sizeof header, timeout)) return std::nullopt;
    std::string body(WireCodec().ReplyLength(header), '\0');
    if (!ReadExactly(body.data(), body.size(), timeout)) return std::nullopt;
    return WireCodec().DecodeReply(body);
  }

  // True when the server closes the connection within the time.
  bool ClosedWithin(std::chrono::milliseconds timeout) {
    char byte;
    auto started = std::chrono::steady_clock::now();
    // A byte that arrives makes the read succeed, so the result is false. A read cut off at the
    // deadline has already used the whole timeout, so the elapsed-time check also gives false.
    // Only an end or reset before the deadline gives true.
    return !ReadExactly(&byte, 1, timeout) && std::chrono::steady_clock::now() - started < timeout;
  }

 private:
  bool ReadExactly(void* data, size_t size, std::chrono::milliseconds timeout) {
    // would_block marks that the handler has not run yet, because the handler overwrites it with
    // the real result.
    asio::error_code error = asio::error::would_block;
    asio::async_read(FSocket, asio::buffer(data, size), [&](const asio::error_code& ec, size_t) { error = ec; });
    // restart is needed because an earlier run leaves the context stopped, and run_for would
    // otherwise return at once.
    FIo.restart();
    FIo.run_for(timeout);
    if (error == asio::error::would_block) {
      // After a deadline, the read is cancelled and the context is run to completion. This lets
      // the handler, which holds `error` by reference, finish before this stack frame is gone.
      FSocket.cancel();
      FIo.restart();
      FIo.run();
      return false;
    }
    return !error;
  }

  asio::io_context FIo;
  asio::ip::tcp::socket FSocket;
};

// Four big-endian length bytes go before the body. For example, the 13-byte body "hello, server"
// is sent after 00 00 00 0D.
std::string Frame(const std::string& body) {
  std::string frame;
  uint32_t length = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
  return frame + body;
}

std::unique_ptr<TSocketConnection> Client(int port, const std::string& objectName = "Test.Object") {
  auto connection = std::make_unique<TSocketConnection>();
  connection->SetAddress("127.0.0.1");
  connection->SetPort(port);
  connection->SetServerName(objectName);
  connection->SetCallTimeout(5s);
  connection->Open();
  return connection;
}

}  // namespace

// Each malformed input uses its own raw connection. It must get a failed reply containing
// "Malformed" and then be closed within 2 s. After each case the long-lived `good` connection must
// still echo, so one bad client does not disturb the others.
TEST(AppServerListener, MalformedFramesAreAnsweredAndClosedWhileOthersAreServed) {
  TAppServerListener listener(TestOptions(), MakeTestObject);
  listener.Start();
  auto good = Client(listener.Port());
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  // The second body is built by hand to lack the arguments a call needs. The third is a bare
  // header announcing a length above the limit, with no body after it, so the server must answer
  // from the header alone.
  const Case cases[] = {
      {"not msgpack", Frame("hello, server")},
      {"a call without arguments", Frame(std::string("\x82\xA6object\xA1o\xA6method\xA1m", 19))},
      {"a length beyond the limit", std::string("\x7F\xFF\xFF\xFF", 4)},
  };
  for (const Case& c : cases) {
    RawClient raw(listener.Port());
    raw.Send(c.Bytes);
    std::optional<WireReply> reply = raw.Read();
    ASSERT_TRUE(reply) << c.Name;
    EXPECT_TRUE(reply->Failed) << c.Name;
    EXPECT_NE(reply->Error.find("Malformed"), std::string::npos) << reply->Error;
    EXPECT_TRUE(raw.ClosedWithin(2s)) << c.Name;
    EXPECT_EQ(good->AppServer()->Call("Echo", {c.Name}).ToString(), c.Name);
  }
}

// An exception from the object, an unknown method and an unknown object name each reach the client
// as EOleException. The connection survives all three, as the Echo afterwards and Connected()
// show.
TEST(AppServerListener, ErrorsOfTheObjectKeepTheConnection) {
  TAppServerListener listener(TestOptions(), MakeTestObject);
  listener.Start();
  auto client = Client(listener.Port());
  try {
    client->AppServer()->Call("Fail");
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "refused by the object");
  }
  EXPECT_THROW(client->AppServer()->Call("NoSuchMethod"), EOleException);
  EXPECT_EQ(client->AppServer()->Call("Echo", {int32_t{3}}).ToInt(), 3);

  auto unknown = Client(listener.Port(), "No.Such.Object");
  EXPECT_THROW(unknown->AppServer()->Call("Echo", {int32_t{1}}), EOleException);
  EXPECT_TRUE(unknown->Connected());
}

// A client with default settings reads a list longer than any call may be (a hundred thousand
// names, more than a megabyte); an answer beyond the server's reply bounds is an error, not a stall.
TEST(AppServerListener, LongAnswersReachTheClientWithinTheirBounds) {
  TAppServerListener::Options options = TestOptions();
  options.FrameTimeout = 5s;
  options.ReplyLimits.MaxFrame = size_t(2) << 20;  // 100,000 names (1.6 MB) fit, 150,000 do not
  TAppServerListener listener(options, MakeTestObject);
  listener.Start();
  auto client = Client(listener.Port());
  // Building and moving a hundred thousand names needs more than the 5 s call time that Client
  // sets.
  client->SetCallTimeout(30s);
  const Variant names = client->AppServer()->Call("Names", {int32_t{100000}});
  // A high bound of 99999 means a zero-based array of 100000 elements, matching Names' loop
  // starting at 0.
  ASSERT_EQ(names.HighBound(1), 99999);
  EXPECT_EQ(names.At(99999).ToString(), "scheme 99999");
  try {
    client->AppServer()->Call("Names", {int32_t{150000}});
    ADD_FAILURE() << "an answer beyond the bounds was sent";
  } catch (const EOleException& e) {
    EXPECT_NE(std::string(e.what()).find("The answer cannot be sent"), std::string::npos) << e.what();
  }
  // The refused answer leaves the connection in a state that can still serve calls.
  EXPECT_EQ(client->AppServer()->Call("Echo", {int32_t{5}}).ToInt(), 5);
}

TEST(AppServerListener, AClientIdleBeyondTheServersPatienceConnectsAgain) {
  TAppServerListener::Options options = TestOptions();
  options.IdleTimeout = 100ms;
  TAppServerListener listener(options, MakeTestObject);
  listener.Start();
  auto client = Client(listener.Port());
  EXPECT_EQ(client->AppServer()->Call("Echo", {1}).ToInt(), 1);
  // This polls up to 100 times with 20 ms between tries, about 2 s in all, for the 100 ms idle
  // time-out to drop the connection. The Echo after it must still succeed on the same
  // TSocketConnection once the server has closed it.
  for (int i = 0; i < 100 && listener.ClientCount() > 0; ++i) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(listener.ClientCount(), 0u);  // the server has dropped the idle connection
  EXPECT_EQ(client->AppServer()->Call("Echo", {2}).ToInt(), 2);
}

// With one worker, the slow client's unfinished frame must not stop the five echoes. The server
// must also close the slow client after the 300 ms frame time-out, well inside the 3 s allowed.
TEST(AppServerListener, ASlowClientHoldsNoWorkerAndIsDropped) {
  TAppServerListener listener(TestOptions(), MakeTestObject);  // one worker thread
  listener.Start();
  RawClient slow(listener.Port());
  slow.Send(std::string("\x00\x00\x00\x64partial", 11));  // announces 100 bytes, sends 7
  auto good = Client(listener.Port());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(good->AppServer()->Call("Echo", {int32_t{i}}).ToInt(), i);
  EXPECT_TRUE(slow.ClosedWithin(3s));
}

// Calls that wait long (as those waiting for their commit) never hold every thread that reads and
// writes connections: however many such threads there are, and with more long calls than threads,
// other clients are answered meanwhile.
TEST(AppServerListener, LongCallsLeaveAWorkerFree) {
  // For each worker count there are workers + 1 calls of 1500 ms, each on its own connection and
  // its own thread, so the long calls outnumber the workers.
  for (size_t workers : {1, 2, 3}) {
    SCOPED_TRACE(workers);
    TAppServerListener::Options options = TestOptions();
    options.Workers = workers;
    TAppServerListener listener(options, MakeTestObject);
    listener.Start();
    std::vector<std::unique_ptr<TSocketConnection>> sleepers;
    std::vector<std::future<std::string>> pending;
    for (size_t i = 0; i <= workers; ++i) {
      sleepers.push_back(Client(listener.Port()));
      DispatchPtr sleeping = sleepers.back()->AppServer();
      pending.push_back(
          std::async(std::launch::async, [sleeping] { return sleeping->Call("Sleep", {int32_t{1500}}).ToString(); }));
    }
    // The 100 ms pause lets the sleeping calls reach the server before timing starts.
    std::this_thread::sleep_for(100ms);
    auto started = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<TSocketConnection>> others;
    for (int i = 0; i < 3; ++i) {
      others.push_back(Client(listener.Port()));
      EXPECT_EQ(others.back()->AppServer()->Call("Echo", {int32_t{i}}).ToInt(), i);
    }
    // Three fresh clients must be answered in under 1000 ms, well before the 1500 ms sleeps end.
    // That is only possible when the sleeps do not hold every worker.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
    // get also waits for every sleeper, so the listener is not destroyed while their calls are
    // open.
    for (auto& call : pending) EXPECT_EQ(call.get(), "slept");
  }
}

// Once a frame has begun, its header is bound by the frame time-out too, not by the idle one.
TEST(AppServerListener, APartialHeaderIsDroppedAtTheFrameTimeOut) {
  TAppServerListener listener(TestOptions(), MakeTestObject);  // frame 300 ms, idle 5 s
  listener.Start();
  RawClient slow(listener.Port());
  // Only two of the header bytes are sent. The close must come within 2 s, which the 300 ms frame
  // time-out allows but the 5 s idle one would not.
  slow.Send(std::string("\x00\x00", 2));
  EXPECT_TRUE(slow.ClosedWithin(2s));
}

// A call is served however its bytes arrive: in pieces that come a little apart (the server takes
// what has come and waits for the rest), or two calls in one write (the first must not swallow
// the second).
TEST(AppServerListener, ACallIsServedWhateverPiecesItArrivesIn) {
  struct Case {
    const char* Name;
    std::vector<size_t> Splits;  // offsets in the frame after which the client pauses
  };
  const std::vector<Case> cases = {
      {"whole", {}},
      {"after its first byte", {1}},
      {"inside the header", {2}},
      {"after the header", {WireCodec::HeaderSize}},
      {"inside the body", {WireCodec::HeaderSize + 5}},
      {"byte by byte at both ends", {1, 2, 3, WireCodec::HeaderSize, WireCodec::HeaderSize + 1}},
  };
  TAppServerListener listener(TestOptions(), MakeTestObject);  // frame 300 ms
  listener.Start();
  WireCall call{"Test.Object", "Echo", InvokeKind::Method, {Variant("pieces")}, {false}, {}};
  const std::string frame = WireCodec().EncodeCall(call);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RawClient client(listener.Port());
    size_t from = 0;
    // The frame is cut at each split offset, with a 30 ms pause after each piece, which is under
    // the 300 ms frame time-out. For example, splits {1, 2} send byte 0, then byte 1, then the
    // rest.
    for (size_t split : c.Splits) {
      client.Send(frame.substr(from, split - from));
      from = split;
      std::this_thread::sleep_for(30ms);
    }
    client.Send(frame.substr(from));
    std::optional<WireReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->Failed) << reply->Error;
    EXPECT_EQ(reply->Result.ToString(), "pieces");
  }

  RawClient twice(listener.Port());
  WireCall second{"Test.Object", "Echo", InvokeKind::Method, {Variant("second")}, {false}, {}};
  // Two frames are concatenated into one write. Their replies must come back separately and in
  // order.
  twice.Send(frame + WireCodec().EncodeCall(second));
  for (const char* expected : {"pieces", "second"}) {
    std::optional<WireReply> reply = twice.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Result.ToString(), expected);
  }
}

// A few connections from one address cannot take every place: that address is told busy while
// others are still served.
TEST(AppServerListener, ConnectionsFromOneAddressAreBounded) {
  TAppServerListener::Options options = TestOptions();
  options.MaxClientsPerPeer = 2;
  TAppServerListener listener(options, MakeTestObject);
  listener.Start();
  auto first = Client(listener.Port());
  auto second = Client(listener.Port());
  EXPECT_EQ(second->AppServer()->Call("Echo", {2}).ToInt(), 2);
  RawClient third(listener.Port());
  std::optional<WireReply> reply = third.Read();
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->Error.find("from this address"), std::string::npos) << reply->Error;

  RawClient elsewhere(listener.Port(), "127.0.0.2");  // another address of the loopback network
  WireCall call{"Test.Object", "Echo", InvokeKind::Method, {Variant("other")}, {false}, {}};
  elsewhere.Send(WireCodec().EncodeCall(call));
  reply = elsewhere.Read();
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->Failed) << reply->Error;
  EXPECT_EQ(reply->Result.ToString(), "other");
}

// With MaxClients 2, a third connection is told "busy" and closed. Once one client closes, a new
// connection must be served.
TEST(AppServerListener, ClientsBeyondTheLimitAreToldBusy) {
  TAppServerListener::Options options = TestOptions();
  options.MaxClients = 2;
  TAppServerListener listener(options, MakeTestObject);
  listener.Start();
  auto first = Client(listener.Port());
  auto second = Client(listener.Port());
  EXPECT_EQ(first->AppServer()->Call("Echo", {1}).ToInt(), 1);
  EXPECT_EQ(second->AppServer()->Call("Echo", {2}).ToInt(), 2);
  RawClient third(listener.Port());
  std::optional<WireReply> reply = third.Read();
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->Error.find("busy"), std::string::npos);
  EXPECT_TRUE(third.ClosedWithin(2s));

  first->Close();
  bool served = false;
  // Up to 50 tries, 20 ms apart, wait until ClientCount shows the server has noticed the close.
  // Each try's Client is a temporary that is destroyed after its single call.
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    if (listener.ClientCount() < 2) served = Client(listener.Port())->AppServer()->Call("Echo", {4}).ToInt() == 4;
    else std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(served);
}

// Stop is called while a 400 ms Sleep is running. The client's wait must end within 5 s, whether
// the call returns or fails, and later calls must throw.
TEST(AppServerListener, StoppingMidCallEndsTheClientsWait) {
  auto listener = std::make_unique<TAppServerListener>(TestOptions(), MakeTestObject);
  listener->Start();
  auto client = Client(listener->Port());
  DispatchPtr server = client->AppServer();
  auto pending = std::async(std::launch::async, [server] {
    try {
      return server->Call("Sleep", {int32_t{400}}).ToString();
    } catch (const EOleException& e) {
      return std::string("error: ") + e.what();
    }
  });
  std::this_thread::sleep_for(100ms);
  listener->Stop();
  ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
  pending.get();  // the call in progress may finish or fail, but it returns
  EXPECT_THROW(server->Call("Echo", {1}), EOleException);
}

TEST(AppServerListener, ACallThatFailedLeavesTheServerObjectUsable) {
  TAppServerListener::Options options = TestOptions();
  options.Workers = 2;
  TAppServerListener listener(options, MakeTestObject);
  listener.Start();
  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetPort(listener.Port());
  connection.SetServerName("Test.Object");
  // The 300 ms call time is shorter than the 1000 ms Sleep, so that call fails on the client while
  // the server is still sleeping.
  connection.SetCallTimeout(300ms);
  connection.Open();
  DispatchPtr server = connection.AppServer();
  EXPECT_THROW(server->Call("Sleep", {int32_t{1000}}), EOleException);
  EXPECT_EQ(server->Call("Echo", {"again"}).ToString(), "again");  // connects anew
  connection.Close();
  // After Close, the same DispatchPtr no longer makes calls.
  EXPECT_THROW(server->Call("Echo", {"closed"}), EOleException);
}

TEST(AppServerListener, AnAddressOrPortItCannotListenOnIsAnErrorNotACrash) {
  struct Case {
    const char* Address;
    int Port;
  };
  // The cases are a host name instead of an IP address, text that is no address, port 70000 above
  // the 16-bit range, and a negative port. Start must throw for every one.
  for (Case c : {Case{"localhost", 0}, Case{"not an address", 0}, Case{"127.0.0.1", 70000}, Case{"127.0.0.1", -1}}) {
    TAppServerListener::Options options = TestOptions();
    options.Address = c.Address;
    options.Port = c.Port;
    TAppServerListener listener(options, MakeTestObject);
    EXPECT_ANY_THROW(listener.Start()) << c.Address << ":" << c.Port;
  }
}

TEST(AppServerListener, ConcurrentClientsGetDistinctDurableJobs) {
  TempFolder folder;
  std::string database = folder / "company.db";
  {
    TCompanyStore store(database, true);
    store.AddCompany("KWT01", "Test company", "KWTDEMO");
    for (int c = 0; c < 6; ++c) store.AddUser({"U00" + std::to_string(c), "User", "", "", ""});
  }
  TAppServerListener::Options options = TestOptions();
  options.Workers = 4;
  // The factory ignores the requested name, so every connection gets its own TdmReportCounter on
  // the shared database.
  TAppServerListener listener(options, [database](const std::string&, const TCaller&) -> DispatchPtr {
    return std::make_shared<TdmReportCounter>(database);
  });
  listener.Start();
  // Six clients each request 10 jobs against 4 workers. All 60 ids must be distinct, none may be
  // "ERROR", and the store must hold exactly 60 jobs.
  const int clients = 6, jobsEach = 10;
  std::vector<std::future<std::vector<std::string>>> results;
  for (int c = 0; c < clients; ++c) {
    results.push_back(std::async(std::launch::async, [&, c] {
      auto connection = Client(listener.Port(), TdmReportCounter::ProgId);
      TSampleJob::Options job;
      job.UserId = "U00" + std::to_string(c);
      std::vector<std::string> ids;
      for (int j = 0; j < jobsEach; ++j) ids.push_back(connection->AppServer()->Call("Request", {TSampleJob::Build(job)}).ToString());
      return ids;
    }));
  }
  std::set<std::string> ids;
  for (auto& result : results)
    for (const std::string& id : result.get()) ids.insert(id);
  EXPECT_EQ(ids.count("ERROR"), 0u);
  EXPECT_EQ(ids.size(), static_cast<size_t>(clients * jobsEach));
  EXPECT_EQ(TCompanyStore(database, false).JobCount(), clients * jobsEach);
}
