#pragma once
// The client end of one TCP connection to an application server: sends a call frame and waits
// for its reply. Every step has a deadline; a time-out, a broken connection or a malformed reply
// closes the socket and raises EOleException, so a caller is never left waiting. A connection
// that the server closed, or that a failed call closed, is opened again before the next call is
// sent; only Close ends the channel for good. A numeric address connects directly; a host name is
// looked up by the system's resolver, which the connect time-out can abandon but not interrupt.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "WireCodec.h"

class WireChannel {
 public:
  explicit WireChannel(WireLimits limits = {});
  WireChannel(const WireChannel&) = delete;
  WireChannel& operator=(const WireChannel&) = delete;
  ~WireChannel();

  void Connect(const std::string& host, int port, std::chrono::milliseconds timeout);
  void Close();
  bool Connected() const;
  WireReply Call(const WireCall& call, std::chrono::milliseconds timeout);

 private:
  void Open();
  bool ClosedByPeer();

  struct Io;
  std::unique_ptr<Io> FIo;
  WireCodec FCodec;
  std::string FHost;
  int FPort = 0;
  std::chrono::milliseconds FConnectTimeout{0};
  bool FClosed = true;
  mutable std::mutex FLock;
};
