#include <gtest/gtest.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "DispatchObject.h"
#include "RemoteDispatch.h"
#include "TSimpleObjectBroker.h"
#include "TSocketConnection.h"
#include "WireCodec.h"

using namespace std::chrono_literals;

namespace {

// A server of one behaviour on a free loopback port, for the client's side of the wire.
class FakeServer {
 public:
  // AnswerOnceThenGo answers the first call and goes away (nobody listens any more);
  // DropFirstReplyThenGo reads the first call and goes away without answering.
  enum Behaviour { Echo, CloseAfterCall, NeverAnswer, DropFirstReply, AnswerOnceThenGo, DropFirstReplyThenGo };

  explicit FakeServer(Behaviour behaviour) : FBehaviour(behaviour), FAcceptor(FIo) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    FAcceptor.open(endpoint.protocol());
    FAcceptor.bind(endpoint);
    FAcceptor.listen();
    FPort = FAcceptor.local_endpoint().port();
    FThread = std::thread([this] { Serve(); });
  }

  ~FakeServer() {
    {
      std::lock_guard lock(FLock);
      FStopping = true;
    }
    FWake.notify_all();
    asio::error_code ignored;
    asio::ip::tcp::socket wake(FIo);  // ends an accept that is waiting
    wake.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(Port())), ignored);
    FThread.join();
    FAcceptor.close(ignored);
  }

  int Port() const { return FPort; }
  int Calls() const { return FCalls; }
  // The server went away: its connection is closed and nothing listens at its port.
  bool Gone() const { return FGone; }

 private:
  void Serve() {
    while (true) {
      asio::error_code ec;
      bool serving = false;
      {
        asio::ip::tcp::socket socket = FAcceptor.accept(ec);
        serving = !ec && !Stopping() && ServeConnection(socket);
      }
      if (serving) continue;
      FGone = !Stopping();
      return;
    }
  }

  // Nobody listens any more; false, so that the connection is closed and serving ends.
  bool GoAway() {
    asio::error_code ignored;
    FAcceptor.close(ignored);
    return false;
  }

  // Answers the calls of one connection; false when the server should stop.
  bool ServeConnection(asio::ip::tcp::socket& socket) {
    asio::error_code ec;
    WireCodec codec;
    while (true) {
      unsigned char header[WireCodec::HeaderSize];
      asio::read(socket, asio::buffer(header), ec);
      if (ec) return true;
      std::string body(codec.BodyLength(header), '\0');
      asio::read(socket, asio::buffer(body), ec);
      if (ec) return true;
      WireCall call = codec.DecodeCall(body);
      {
        std::lock_guard lock(FLock);
        FReceived.push_back(call);
      }
      if (++FCalls == 1 && FBehaviour == DropFirstReply) return true;
      if (FBehaviour == DropFirstReplyThenGo) return GoAway();
      if (FBehaviour == CloseAfterCall) return true;
      if (FBehaviour == NeverAnswer) {
        std::unique_lock lock(FLock);
        FWake.wait_for(lock, 10s, [this] { return FStopping; });
        return false;
      }
      WireReply reply{false, "", call.Args.empty() ? Variant() : call.Args[0], {}};
      if (!call.Args.empty() && call.ByRef[0]) reply.Changed.emplace_back(0, Variant("changed by " + call.Method));
      if (FBehaviour == AnswerOnceThenGo) {
        GoAway();
        asio::write(socket, asio::buffer(codec.EncodeReply(reply)), ec);
        return false;
      }
      asio::write(socket, asio::buffer(codec.EncodeReply(reply)), ec);
    }
  }

 public:
  bool Stopping() {
    std::lock_guard lock(FLock);
    return FStopping;
  }

  std::vector<WireCall> Received() {
    std::lock_guard lock(FLock);
    return FReceived;
  }

 private:
  Behaviour FBehaviour;
  asio::io_context FIo;
  asio::ip::tcp::acceptor FAcceptor;
  int FPort = 0;
  std::thread FThread;
  std::atomic<int> FCalls{0};
  std::atomic<bool> FGone{false};
  std::mutex FLock;
  std::condition_variable FWake;
  bool FStopping = false;
  std::vector<WireCall> FReceived;
};

int UnusedPort() {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();  // closed again on return: nobody listens there
}

void Configure(TSocketConnection& connection, int port) {
  connection.SetAddress("127.0.0.1");
  connection.SetPort(port);
  connection.SetServerName("RuvariVodivovO.dmReportCounter");
  connection.SetConnectTimeout(2s);
  connection.SetCallTimeout(2s);
}

}  // namespace

TEST(SocketConnection, CallsGoOverTheWireAndChangedArgumentsComeBack) {
  FakeServer server(FakeServer::Echo);
  TSocketConnection connection;
  Configure(connection, server.Port());
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(connection.AppServer(), nullptr);
  connection.Open();
  ASSERT_TRUE(connection.Connected());
  DispatchPtr server1 = connection.AppServer();
  Variant args[] = {Variant::ArrayOf({"U001", "ZELR07"})};
  Variant result = server1->Invoke("LoadTable", InvokeKind::Method, args);
  EXPECT_EQ(result.At(1).ToString(), "ZELR07");
  EXPECT_EQ(args[0].ToString(), "changed by LoadTable");
  EXPECT_EQ(server1->Call("Request", {"x"}).ToString(), "x");
  connection.Close();
  EXPECT_FALSE(connection.Connected());
  EXPECT_THROW(server1->Call("Request", {"after close"}), EOleException);
}

TEST(SocketConnection, BrokenOrSilentServersGiveErrorsNotHangs) {
  struct Case {
    FakeServer::Behaviour Behaviour;
    const char* Expect;
  };
  for (Case c : {Case{FakeServer::CloseAfterCall, "closed the connection"}, Case{FakeServer::NeverAnswer, "in time"}}) {
    FakeServer server(c.Behaviour);
    TSocketConnection connection;
    Configure(connection, server.Port());
    connection.SetCallTimeout(300ms);
    connection.Open();
    auto started = std::chrono::steady_clock::now();
    try {
      connection.AppServer()->Call("Request", {"job"});
      ADD_FAILURE() << "the call should fail";
    } catch (const EOleException& e) {
      EXPECT_NE(std::string(e.what()).find(c.Expect), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(connection.Connected());
  }
}

TEST(SocketConnection, OpenFailsClearly) {
  TSocketConnection noServer;
  Configure(noServer, UnusedPort());
  EXPECT_THROW(noServer.Open(), EOleException);
  EXPECT_FALSE(noServer.Connected());

  TSocketConnection noName;
  Configure(noName, UnusedPort());
  noName.SetServerName("");
  try {
    noName.Open();
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
  }
}

TEST(SocketConnection, BrokerSkipsAServerThatDoesNotAnswer) {
  FakeServer alive(FakeServer::Echo);
  TSimpleObjectBroker broker;
  broker.Servers = {{"127.0.0.1", UnusedPort(), true}, {"localhost", alive.Port(), true}};
  TSocketConnection connection;
  Configure(connection, 1);
  connection.SetObjectBroker(&broker);
  connection.Open();
  EXPECT_EQ(connection.AppServer()->Call("Echo", {int32_t{5}}).ToInt(), 5);
  EXPECT_FALSE(broker.Servers[0].Enabled);
  EXPECT_TRUE(broker.Servers[1].Enabled);
}

TEST(SocketConnection, AnObjectOfThisProcessIsServedWithoutASocket) {
  class Local : public DispatchObject {
   public:
    Local() {
      Method("SQLType", [](std::span<Variant>) { return Variant(int32_t{3}); });
    }
  };
  TSocketConnection connection;
  connection.SetAddress("127.0.0.1");
  connection.SetAppServer(std::make_shared<Local>());
  EXPECT_TRUE(connection.Connected());
  EXPECT_EQ(connection.AppServer()->Call("SQLType").ToInt(), 3);
}

// A submission whose reply is lost is sent once more with the same request key, so that the
// server can answer the job it stored instead of storing it twice; other calls are not repeated.
TEST(SocketConnection, ALostReplyToASubmissionIsRetriedOnceWithTheSameKey) {
  FakeServer server(FakeServer::DropFirstReply);
  TSocketConnection connection;
  Configure(connection, server.Port());
  connection.Open();
  EXPECT_EQ(connection.AppServer()->Call("Request", {"job"}).ToString(), "job");
  std::vector<WireCall> calls = server.Received();
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[0].Args.size(), 2u);
  EXPECT_EQ(calls[0].Args[1].ToString().size(), 32u);
  EXPECT_TRUE(calls[0].Args == calls[1].Args);
  EXPECT_EQ(calls[0].ByRef, std::vector<bool>(2, false));  // the server only reads a submission

  FakeServer other(FakeServer::DropFirstReply);
  Configure(connection, other.Port());
  connection.Close();
  connection.Open();
  EXPECT_THROW(connection.AppServer()->Call("GetPower", {"x"}), EOleException);
  EXPECT_EQ(other.Received().size(), 1u);
}

TEST(SocketConnection, EveryCallPresentsTheSessionToken) {
  FakeServer server(FakeServer::Echo);
  TSocketConnection connection;
  Configure(connection, server.Port());
  connection.SetSessionToken("before-open");
  connection.Open();
  connection.AppServer()->Call("SQLType");
  connection.SetSessionToken("after-open");
  connection.AppServer()->Call("SQLType");
  std::vector<WireCall> calls = server.Received();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Session, "before-open");
  EXPECT_EQ(calls[1].Session, "after-open");
}

TEST(SocketConnection, OpenSessionKeepsTheTokenTheServerAnswers) {
  FakeServer server(FakeServer::Echo);  // answers the first argument: the user as the token
  TSocketConnection connection;
  Configure(connection, server.Port());
  EXPECT_EQ(connection.OpenSession("U001", "KWT01", "secret"), "U001");
  EXPECT_EQ(connection.SessionToken(), "U001");
  connection.AppServer()->Call("SQLType");
  std::vector<WireCall> calls = server.Received();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Object, WireSessionObject);
  EXPECT_EQ(calls[0].Method, "Open");
  EXPECT_EQ(calls[1].Session, "U001");
}

// A submission whose reply does not come within the call's time-out fails as a lost reply after
// that time-out, not after a second one spent on sending it again.
TEST(SocketConnection, ASilentServerFailsASubmissionWithinOneCallTimeout) {
  FakeServer server(FakeServer::NeverAnswer);
  TSocketConnection connection;
  Configure(connection, server.Port());
  connection.SetCallTimeout(600ms);
  connection.Open();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(connection.AppServer()->Call("Request", {"job"}), ELostReply);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 600ms);
  EXPECT_LT(took, 1000ms);
  EXPECT_EQ(server.Received().size(), 1u);
}

// How a call fails tells the caller what the server did with it.
TEST(SocketConnection, AFailedCallTellsWhetherTheServerMayHaveCarriedItOut) {
  struct Case {
    const char* Name;
    FakeServer::Behaviour Behaviour;
    const char* Method;  // the call after a first "SQLType" that the server answered
    bool MayHaveRun;     // ELostReply; else EServerUnreachable
  } cases[] = {
      {"gone before the call", FakeServer::AnswerOnceThenGo, "Request", false},
      {"gone before another call", FakeServer::AnswerOnceThenGo, "GetPower", false},
      {"gone after reading a submission: the second attempt cannot connect", FakeServer::DropFirstReplyThenGo,
       "Request", true},
      {"gone after reading another call", FakeServer::DropFirstReplyThenGo, "GetPower", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeServer server(c.Behaviour);
    TSocketConnection connection;
    Configure(connection, server.Port());
    connection.Open();
    if (c.Behaviour == FakeServer::AnswerOnceThenGo) {
      connection.AppServer()->Call("SQLType");
      for (int wait = 0; wait < 200 && !server.Gone(); ++wait) std::this_thread::sleep_for(10ms);
      ASSERT_TRUE(server.Gone());
    }
    try {
      connection.AppServer()->Call(c.Method, {"x"});
      ADD_FAILURE() << "the call should fail";
    } catch (const ELostReply&) {
      EXPECT_TRUE(c.MayHaveRun);
    } catch (const EServerUnreachable&) {
      EXPECT_FALSE(c.MayHaveRun);
    }
  }
}

// The caller may bring the submission's key (to send the same job again after an unknown
// outcome); it travels as given, by value, and a lost reply is retried with it.
TEST(SocketConnection, ASubmissionKeepsTheKeyItsCallerGives) {
  FakeServer server(FakeServer::DropFirstReply);
  TSocketConnection connection;
  Configure(connection, server.Port());
  connection.Open();
  EXPECT_EQ(connection.AppServer()->Call("Request1", {"job", "PC1", "caller-key"}).ToString(), "job");
  std::vector<WireCall> calls = server.Received();
  ASSERT_EQ(calls.size(), 2u);
  for (const WireCall& call : calls) {
    ASSERT_EQ(call.Args.size(), 3u);
    EXPECT_EQ(call.Args[2].ToString(), "caller-key");
    EXPECT_EQ(call.ByRef, std::vector<bool>(3, false));
  }
}
