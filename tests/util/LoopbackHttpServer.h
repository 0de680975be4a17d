#pragma once
// A test HTTP server on a free loopback port, running on a thread of its own until the object
// goes. Routes are added to Server() before Start().

#include <httplib.h>

#include <string>
#include <thread>

class TLoopbackHttpServer {
 public:
  TLoopbackHttpServer() = default;
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;
  ~TLoopbackHttpServer() {
    FServer.stop();
    if (FThread.joinable()) FThread.join();
  }

  httplib::Server& Server() { return FServer; }
  // Binds (the socket listens from here on) and serves on the thread.
  void Start() {
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
  }
  int Port() const { return FPort; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(FPort) + path; }

 private:
  httplib::Server FServer;
  std::thread FThread;
  int FPort = 0;
};
