#include "WireChannel.h"

#include <asio.hpp>

#include <functional>
#include <vector>

struct WireChannel::Io {
  asio::io_context Context;
  asio::ip::tcp::socket Socket{Context};

  // Runs the started operation until `done` or the deadline; past it the socket is closed (which
  // ends the operation) and the call fails.
  void Await(const bool& done, std::chrono::steady_clock::time_point deadline, const char* what,
             const std::function<void()>& cancel = {}) {
    Context.restart();
    while (!done) {
      auto now = std::chrono::steady_clock::now();
      if (now >= deadline) break;
      Context.run_one_for(deadline - now);
    }
    if (done) return;
    if (cancel) cancel();
    asio::error_code ignored;
    Socket.close(ignored);
    Context.restart();
    Context.run();
    throw EOleException(std::string("Application server did not answer in time (") + what + ")");
  }

  // The endpoints of the host: a numeric address as it is, a name through the resolver.
  std::vector<asio::ip::tcp::endpoint> Resolve(const std::string& host, int port,
                                               std::chrono::steady_clock::time_point deadline) {
    if (port <= 0 || port > 65535) throw EOleException("Invalid application server port " + std::to_string(port));
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(host, error);
    if (!error) return {asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port))};
    asio::ip::tcp::resolver resolver(Context);
    bool done = false;
    std::vector<asio::ip::tcp::endpoint> endpoints;
    resolver.async_resolve(host, std::to_string(port), [&](const asio::error_code& ec, auto results) {
      error = ec;
      for (const auto& entry : results) endpoints.push_back(entry.endpoint());
      done = true;
    });
    Await(done, deadline, "resolving the address", [&] { resolver.cancel(); });
    if (error) throw EOleException("Cannot find the application server " + host + ": " + error.message());
    return endpoints;
  }
};

WireChannel::WireChannel(WireLimits limits, WireLimits replyLimits)
    : FIo(std::make_unique<Io>()), FCodec(limits, replyLimits) {}

WireChannel::~WireChannel() { Close(); }

void WireChannel::Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  std::lock_guard lock(FLock);
  FHost = host;
  FPort = port;
  FConnectTimeout = timeout;
  FClosed = false;
  Open();
}

void WireChannel::Open() {
  const std::string& host = FHost;
  int port = FPort;
  auto timeout = FConnectTimeout;
  asio::error_code ignored;
  FIo->Socket.close(ignored);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<asio::ip::tcp::endpoint> endpoints = FIo->Resolve(host, port, deadline);
  bool done = false;
  asio::error_code error;
  asio::async_connect(FIo->Socket, endpoints, [&](const asio::error_code& ec, const auto&) {
    error = ec;
    done = true;
  });
  FIo->Await(done, deadline, "connecting");
  if (error) {
    FIo->Socket.close(ignored);
    throw EOleException("Cannot connect to the application server " + host + ":" + std::to_string(port) + ": " +
                        error.message());
  }
  FIo->Socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  // Non-blocking once for good: the peek before each call must not wait, and the asynchronous
  // operations do not mind.
  FIo->Socket.non_blocking(true, ignored);
}

void WireChannel::Close() {
  std::lock_guard lock(FLock);
  FClosed = true;
  asio::error_code ignored;
  FIo->Socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  FIo->Socket.close(ignored);
}

bool WireChannel::Connected() const {
  std::lock_guard lock(FLock);
  return FIo->Socket.is_open();
}

bool WireChannel::ClosedByPeer() {
  asio::error_code error;
  char byte;
  FIo->Socket.receive(asio::buffer(&byte, 1), asio::socket_base::message_peek, error);
  return error && error != asio::error::would_block;
}

void WireChannel::SetSessionToken(const std::string& token) {
  std::lock_guard lock(FLock);
  FSessionToken = token;
}

std::string WireChannel::SessionToken() const {
  std::lock_guard lock(FLock);
  return FSessionToken;
}

WireReply WireChannel::Call(const WireCall& call, std::chrono::milliseconds timeout) {
  std::lock_guard lock(FLock);
  if (FClosed) throw EOleException("Not connected to the application server");
  // The server closes connections that stay idle too long, and an earlier call that failed closed
  // this end. Nothing of this call was sent yet, so connecting again is safe; the server's objects
  // start afresh on the new connection.
  if (!FIo->Socket.is_open() || ClosedByPeer()) Open();
  std::string frame;
  try {
    // The call's own session, when it names one, else the channel's (the arguments are not copied).
    frame = FCodec.EncodeCall(call, call.Session.empty() ? std::string_view(FSessionToken) : std::string_view());
  } catch (const EWireError& e) {
    throw EOleException(std::string("Cannot send the call ") + call.Method + ": " + e.what());
  }
  auto deadline = std::chrono::steady_clock::now() + timeout;
  asio::error_code error;
  bool done = false;
  auto finish = [&](const asio::error_code& ec, size_t) {
    error = ec;
    done = true;
  };
  asio::async_write(FIo->Socket, asio::buffer(frame), finish);
  FIo->Await(done, deadline, "sending");
  if (error) Drop(error.message());
  try {
    return ReadReply(deadline);
  } catch (const EOleException& e) {
    throw ELostReply(e.what());
  }
}

void WireChannel::Drop(const std::string& what) {
  asio::error_code ignored;
  FIo->Socket.close(ignored);
  throw EOleException("Application server connection lost (" + what + ")");
}

WireReply WireChannel::ReadReply(std::chrono::steady_clock::time_point deadline) {
  asio::error_code error;
  bool done = false;
  auto finish = [&](const asio::error_code& ec, size_t) {
    error = ec;
    done = true;
  };
  unsigned char header[WireCodec::HeaderSize];
  done = false;
  asio::async_read(FIo->Socket, asio::buffer(header), finish);
  FIo->Await(done, deadline, "waiting for the reply");
  if (error) Drop(error == asio::error::eof ? "the server closed the connection" : error.message());
  size_t length = 0;
  try {
    length = FCodec.ReplyLength(header);
  } catch (const EWireError& e) {
    Drop(e.what());
  }
  std::string body(length, '\0');
  done = false;
  asio::async_read(FIo->Socket, asio::buffer(body), finish);
  FIo->Await(done, deadline, "reading the reply");
  if (error) Drop(error.message());
  try {
    return FCodec.DecodeReply(body);
  } catch (const std::exception& e) {  // whatever the decoder raises, the reply was bad
    Drop(std::string("malformed reply: ") + e.what());
  }
  return {};
}
