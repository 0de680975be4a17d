#pragma once
// A loopback relay between the form and a real application server that misbehaves on the job
// submissions (Request, Request1) as a test tells it: it lets one through, closes the client's
// connection before or after the server saw it, or holds the server's answer back. Every other
// call passes untouched, so the form opens against the real server.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TFaultProxy {
 public:
  enum TAction {
    paPass,          // the submission and its answer pass
    paCloseUnsent,   // the client's connection is closed; the server never sees the submission
    paDropAnswer,    // the server carries the submission out; its answer is dropped with the connection
    paHoldAnswer,    // the server carries it out; its answer is sent only after Hold
  };
  // What to do with the n-th submission (1, 2, ...); `hook` runs when it arrives, before
  // anything is relayed (to stop the server during the call, say).
  struct TPolicy {
    std::function<TAction(int)> Action = [](int) { return paPass; };
    std::chrono::milliseconds Hold{0};
    std::function<void(int)> Hook;
  };

  explicit TFaultProxy(TPolicy policy);
  ~TFaultProxy();
  TFaultProxy(const TFaultProxy&) = delete;
  TFaultProxy& operator=(const TFaultProxy&) = delete;

  int Port() const { return FPort; }
  // The server's port, once it listens; connections before that are closed.
  void SetServerPort(int port) { FServerPort = port; }
  int Submissions() const { return FSubmissions; }
  // When the first submission arrived.
  std::optional<std::chrono::steady_clock::time_point> FirstSubmission() const;

 private:
  void Accept();
  void Relay(int client);
  bool IsClosing() const { return FClosing; }

  std::atomic<int> FServerPort{0};
  TPolicy FPolicy;
  int FListener = -1;
  int FPort = 0;
  std::atomic<bool> FClosing{false};
  std::atomic<int> FSubmissions{0};
  mutable std::mutex FLock;
  std::optional<std::chrono::steady_clock::time_point> FFirst;
  std::vector<int> FSockets;
  std::vector<std::thread> FRelays;
  std::thread FAcceptor;
};
