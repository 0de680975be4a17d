#pragma once
// The client end of one TCP connection to an application server: sends a call frame and waits
// for its reply. Every step has a deadline; a time-out, a broken connection or a malformed reply
// closes the socket and raises EOleException, so a caller is never left waiting. A connection
// that the server closed, or that a failed call closed, is opened again before the next call is
// sent; only Close ends the channel for good. A numeric address connects directly; a host name is
// looked up by the system's resolver, which the connect time-out can abandon but not interrupt.
// Every call carries the channel's session token, when one is set.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "WireCodec.h"

// The call was sent whole but its reply never came: the server may or may not have carried it out.
class ELostReply : public EOleException {
 public:
  using EOleException::EOleException;
};

class WireChannel {
 public:
  // `limits` bound the calls it sends, `replyLimits` the replies it reads.
  explicit WireChannel(WireLimits limits = {}, WireLimits replyLimits = WireLimits::Replies());
  WireChannel(const WireChannel&) = delete;
  WireChannel& operator=(const WireChannel&) = delete;
  ~WireChannel();

  void Connect(const std::string& host, int port, std::chrono::milliseconds timeout);
  void Close();
  bool Connected() const;
  // Raises ELostReply when the call went out but no reply came back; any other failure raises
  // EOleException before anything reached the server.
  WireReply Call(const WireCall& call, std::chrono::milliseconds timeout);
  void SetSessionToken(const std::string& token);
  std::string SessionToken() const;

 private:
  void Open();
  bool ClosedByPeer();
  WireReply ReadReply(std::chrono::steady_clock::time_point deadline);
  // Closes the socket and raises: the connection is lost for `what` reason.
  [[noreturn]] void Drop(const std::string& what);

  struct Io;
  std::unique_ptr<Io> FIo;
  WireCodec FCodec;
  std::string FHost;
  int FPort = 0;
  std::chrono::milliseconds FConnectTimeout{0};
  bool FClosed = true;
  std::string FSessionToken;
  mutable std::mutex FLock;
};
