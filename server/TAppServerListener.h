#pragma once
// Serves automation objects over TCP, one call frame at a time per connection (the wire format
// of WireCodec). Each connection gets its own objects, created by the factory on the first call
// that names them, for the caller of that call. Limits: a bounded number of clients and of
// clients from one address (one more is told "busy" and closed), a deadline for every frame to
// arrive once its first byte came and for an idle connection, frame size, nesting and counts as
// WireLimits says. A malformed frame is answered with an error, then the connection is closed;
// an error raised by an object is answered and the connection stays.
//
// With a session table the listener knows its callers: the session object (WireSessionObject)
// opens and closes sessions, and every other call must name a live session (under
// TAuth::TrustedLoopback, a loopback client without one is trusted instead). A call without a
// session is refused with a text; a connection that has not made a call of a session within the
// log-in time is closed. One connection serves one caller: a call of another session on it is
// refused. Without a session table every caller is trusted.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Dispatch.h"
#include "TCaller.h"
#include "WireCodec.h"

class TSessionTable;

class TAppServerListener {
 public:
  // Answers the object for a name, or nullptr when this server does not serve it.
  using Factory = std::function<DispatchPtr(const std::string& objectName, const TCaller& caller)>;

  enum class TAuth {
    Required,         // every call needs a session
    TrustedLoopback,  // a loopback client without a session is trusted
  };
  using Logger = std::function<void(const std::string& line)>;

  struct Options {
    std::string Address = "127.0.0.1";
    int Port = 211;  // 0: any free port
    size_t MaxClients = 64;
    size_t MaxClientsPerPeer = 16;  // connections from one IP address
    TAuth Auth = TAuth::Required;
    std::shared_ptr<TSessionTable> Sessions;  // none: no sessions, every caller trusted
    std::chrono::milliseconds LoginTimeout{std::chrono::seconds(5)};
    // Threads that read and write the connections; all but one of them may also carry out a call.
    size_t Workers = 4;
    size_t CallThreads = 0;  // threads that carry out the other calls, which may wait on the disk; 0: MaxClients
    std::chrono::milliseconds IdleTimeout{std::chrono::minutes(10)};
    std::chrono::milliseconds FrameTimeout{std::chrono::seconds(10)};
    WireLimits Limits;                             // calls the server reads
    WireLimits ReplyLimits = WireLimits::Replies();  // replies it sends
  };

  TAppServerListener(Options options, Factory factory, Logger logger = {});
  TAppServerListener(const TAppServerListener&) = delete;
  TAppServerListener& operator=(const TAppServerListener&) = delete;
  ~TAppServerListener();

  // Binds and starts serving; raises when the address cannot be bound.
  void Start();
  // Stops accepting, closes every connection (a call in progress is finished first) and waits.
  void Stop();
  int Port() const;
  size_t ClientCount() const;

  // The listener's shared state, defined where it is implemented.
  struct State;

 private:
  std::shared_ptr<State> FState;
};
