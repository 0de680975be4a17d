#include "TAppServerListener.h"

#include <asio.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TSessionTable.h"
#include "Text.h"

namespace {

struct LessNoCase {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

}  // namespace

class Session;

struct TAppServerListener::State {
  Options Opts;
  Factory MakeObject;
  Logger Log;
  WireCodec Codec;
  std::unique_ptr<asio::io_context> Io;
  std::unique_ptr<asio::ip::tcp::acceptor> Acceptor;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> Work;
  std::unique_ptr<asio::thread_pool> Calls;
  std::vector<std::thread> Threads;
  std::atomic<size_t> Clients{0};
  std::atomic<size_t> ListenerCalls{0};  // calls running on listener threads
  std::mutex Lock;
  std::set<std::shared_ptr<Session>> Sessions;
  std::mutex PeerLock;
  std::map<std::string, size_t> PeerClients;
  int BoundPort = 0;

  State(Options options, Factory factory, Logger logger)
      : Opts(std::move(options)),
        MakeObject(std::move(factory)),
        Log(std::move(logger)),
        Codec(Opts.Limits, Opts.ReplyLimits) {}

  // Answers whether a call may run on a listener thread, counting it when it may: one listener
  // thread always stays free of calls.
  bool TakeListenerTurn() {
    size_t running = ListenerCalls.load();
    while (running + 1 < Opts.Workers)
      if (ListenerCalls.compare_exchange_weak(running, running + 1)) return true;
    return false;
  }

  void Note(const std::string& line) const {
    if (Log) Log(line);
  }
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(asio::ip::tcp::socket socket, std::shared_ptr<TAppServerListener::State> state)
      : FSocket(std::move(socket)), FTimer(FSocket.get_executor()), FState(std::move(state)) {
    asio::error_code ec;
    auto peer = FSocket.remote_endpoint(ec);
    FPeer = ec ? std::string("unknown peer") : peer.address().to_string() + ":" + std::to_string(peer.port());
    FPeerAddress = ec ? std::string() : peer.address().to_string();
    FLoopback = !ec && peer.address().is_loopback();
  }

  const std::string& PeerAddress() const { return FPeerAddress; }

  void Start() {
    asio::dispatch(FSocket.get_executor(), [self = shared_from_this()] {
      // A call thread sends its reply straight away and must never wait on a slow reader.
      asio::error_code ignored;
      self->FSocket.non_blocking(true, ignored);
      if (self->NeedsSession()) self->ArmLogin();
      self->ReadHeader();
      self->Watch();
    });
  }

  void Reject(const std::string& text) {
    asio::dispatch(FSocket.get_executor(), [self = shared_from_this(), text] {
      self->Send(self->ErrorFrame(text), true);
      self->Watch();
    });
  }

  void Close() {
    asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Shut(); });
  }

 private:
  void Shut() {
    asio::error_code ignored;
    FTimer.cancel();
    FLoginTimer.cancel();
    std::lock_guard lock(FSendLock);
    FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    FSocket.close(ignored);
  }

  void Finish() {
    Shut();
    std::lock_guard lock(FState->Lock);
    FState->Sessions.erase(shared_from_this());
  }

  // What the connection waits for of its client must come by this time. Setting it costs a store:
  // one timer per connection looks at it every so often, instead of a timer set and cancelled
  // for every read and write.
  void Expect(std::chrono::milliseconds timeout) { FDeadline = std::chrono::steady_clock::now() + timeout; }
  void ExpectNothing() { FDeadline = std::chrono::steady_clock::time_point::max(); }

  void Watch() {
    auto shortest = std::min(FState->Opts.FrameTimeout, FState->Opts.IdleTimeout);
    FTimer.expires_after(std::max<std::chrono::milliseconds>(shortest / 8, std::chrono::milliseconds(1)));
    FTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec || !self->FSocket.is_open()) return;
      if (std::chrono::steady_clock::now() < self->FDeadline) return self->Watch();
      self->FState->Note("closing " + self->FPeer + ": no data in time");
      self->Shut();
    });
  }

  // Without a session a connection gets a few seconds, not the idle time, to show whom it serves.
  bool NeedsSession() const {
    return FState->Opts.Sessions && !(FState->Opts.Auth == TAppServerListener::TAuth::TrustedLoopback && FLoopback);
  }

  void ArmLogin() {
    FLoginTimer.expires_after(FState->Opts.LoginTimeout);
    FLoginTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec || self->FCaller) return;
      self->FState->Note("closing " + self->FPeer + ": no session in time");
      self->Shut();
    });
  }

  // The idle time-out runs until the first byte of a frame; from then on, the frame time-out
  // covers the rest of the header and the body.
  void ReadHeader() {
    Expect(FState->Opts.IdleTimeout);
    asio::async_read(FSocket, asio::buffer(FHeader, 1), [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->Finish();
      self->ReadHeaderRest();
    });
  }

  // What has already arrived of a frame is taken at once, on this thread; only a frame that is
  // still on its way waits for the socket. Each wait hands the frame to whichever listener thread
  // wakes next, which a loaded machine makes the slow part of a short call.
  void ReadHeaderRest() {
    Expect(FState->Opts.FrameTimeout);
    size_t have = 1 + ReadArrived(FHeader + 1, WireCodec::HeaderSize - 1);
    if (have == WireCodec::HeaderSize) return HeaderRead();
    asio::async_read(FSocket, asio::buffer(FHeader + have, WireCodec::HeaderSize - have),
                     [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->Finish();
      self->HeaderRead();
    });
  }

  void HeaderRead() {
    size_t length = 0;
    try {
      length = FState->Codec.BodyLength(FHeader);
    } catch (const EWireError& e) {
      return Refuse(e.what());
    }
    ReadBody(length);
  }

  void ReadBody(size_t length) {
    FBody.assign(length, '\0');
    size_t have = ReadArrived(FBody.data(), length);
    if (have == length) {
      ExpectNothing();
      return Handle();
    }
    asio::async_read(FSocket, asio::buffer(FBody.data() + have, length - have),
                     [self = shared_from_this()](const asio::error_code& ec, size_t) {
      self->ExpectNothing();
      if (ec) return self->Finish();
      self->Handle();
    });
  }

  // Reads what the (non-blocking) socket holds, up to `size` bytes, without waiting. A failure
  // reads nothing more here: the wait that follows meets it again and ends the connection.
  size_t ReadArrived(void* data, size_t size) {
    auto* bytes = static_cast<unsigned char*>(data);
    size_t have = 0;
    while (have < size) {
      asio::error_code ec;
      size_t n = FSocket.read_some(asio::buffer(bytes + have, size - have), ec);
      if (ec == asio::error::interrupted) continue;
      if (ec) break;
      have += n;
    }
    return have;
  }

  void Refuse(const std::string& reason) {
    FState->Note("malformed frame from " + FPeer + ": " + reason);
    Send(ErrorFrame("Malformed frame: " + reason), true);
  }

  std::string ErrorFrame(const std::string& text) const {
    WireReply reply;
    reply.Failed = true;
    reply.Error = text;
    return FState->Codec.EncodeReply(reply);
  }

  DispatchPtr Object(const std::string& name) {
    auto found = FObjects.find(name);
    if (found != FObjects.end()) return found->second;
    DispatchPtr object = FState->MakeObject(name, *FCaller);
    if (!object) throw EOleException("Invalid class string: " + name);
    FObjects[name] = object;
    return object;
  }

  void Handle() {
    WireCall call;
    try {
      call = FState->Codec.DecodeCall(FBody);
    } catch (const std::exception& e) {  // whatever the decoder raises, the frame was bad
      return Refuse(e.what());
    }
    FBody.clear();
    bool sessionCall = SameText(call.Object, WireSessionObject);
    if (!sessionCall) {
      // Settled here, on the connection's strand, where the log-in timer reads the caller too.
      try {
        Authorize(call.Session);
      } catch (const std::exception& e) {
        return Send(ErrorFrame(e.what()), false);
      }
    }
    // The tracked executor keeps the listener running until the answer is on its way.
    auto back = asio::prefer(FSocket.get_executor(), asio::execution::outstanding_work.tracked);
    auto answer = [self = shared_from_this(), call = std::move(call), sessionCall, back]() mutable {
      std::string frame = self->Answer(call, sessionCall);
      size_t sent = self->SendNow(frame);
      // On a listener thread this runs on the connection's strand already, and goes on reading
      // at once; from a call thread it is queued to the strand.
      asio::dispatch(back, [self, frame = std::move(frame), sent]() mutable {
        if (sent == frame.size()) return self->ReadHeader();
        self->Send(frame.substr(sent), false);
      });
    };
    // A call may wait (for its commit to reach the disk): it runs on this listener thread only
    // while another listener thread stays free to serve the other connections, which saves the
    // hand-off to a call thread and back. Otherwise, and for a log-in (it hashes a password), it
    // runs on the call threads.
    if (sessionCall || !FState->TakeListenerTurn()) return asio::post(*FState->Calls, std::move(answer));
    struct TurnEnd {
      std::atomic<size_t>& Calls;
      ~TurnEnd() { --Calls; }
    } turnEnd{FState->ListenerCalls};
    answer();
  }

  // Writes what the socket takes of a reply at once, from the call thread: the client has its
  // answer without waiting for a listener thread to wake. Answers how much went out; the rest, if
  // any, goes out on the connection's strand under the frame time-out. Nothing else uses the
  // socket while a call runs but closing it, which holds the same lock.
  size_t SendNow(const std::string& frame) {
    std::lock_guard lock(FSendLock);
    if (!FSocket.is_open()) return 0;
    size_t sent = 0;
    while (sent < frame.size()) {
      asio::error_code ec;
      size_t n = FSocket.write_some(asio::buffer(frame.data() + sent, frame.size() - sent), ec);
      if (ec == asio::error::interrupted) continue;
      if (ec) break;
      sent += n;
    }
    return sent;
  }

  // Carries out a call and answers its encoded reply; runs on a call thread.
  std::string Answer(WireCall& call, bool sessionCall) {
    WireReply reply;
    try {
      if (sessionCall) reply.Result = SessionCall(call);
      else reply = Invoke(call);
    } catch (const std::exception& e) {
      reply = WireReply{true, e.what(), {}, {}};
    } catch (...) {
      reply = WireReply{true, "Unknown failure in " + call.Method, {}, {}};
    }
    try {
      return FState->Codec.EncodeReply(reply);
    } catch (const std::exception& e) {
      return ErrorFrame(std::string("The answer cannot be sent: ") + e.what());
    }
  }

  // Opens or closes a session; only the listener's own object answers these.
  Variant SessionCall(const WireCall& call) {
    TSessionTable* sessions = FState->Opts.Sessions.get();
    if (!sessions) throw EOleException("This server opens no sessions");
    if (SameText(call.Method, "Open")) {
      if (call.Args.size() != 3) throw EOleException("Open takes the user, the company and the password");
      try {
        std::string token = sessions->Open(VarToStr(call.Args[0]), VarToStr(call.Args[1]), VarToStr(call.Args[2]),
                                          FPeerAddress);
        FState->Note("session opened for " + VarToStr(call.Args[0]) + " from " + FPeer);
        return Variant(token);
      } catch (const ESessionRefused& e) {
        FState->Note("log-in refused from " + FPeer + " for " + VarToStr(call.Args[0]));
        throw EOleException(e.what());
      }
    }
    if (SameText(call.Method, "Close")) {
      sessions->Close(call.Session);
      return Variant();
    }
    throw EOleException("Unknown session call " + call.Method);
  }

  // Settles the caller of this connection from the session the call names; raises when the call
  // may not be served.
  void Authorize(const std::string& token) {
    TCaller caller;
    if (TSessionTable* sessions = FState->Opts.Sessions.get()) {
      if (!token.empty()) {
        std::optional<TCaller> found = sessions->Find(token);
        if (!found) throw EOleException("Refused: the session is not open (it ended or the server restarted); log in again");
        caller = *found;
      } else if (NeedsSession()) {
        throw EOleException("Refused: this server serves only callers of a session; log in first");
      }
    }
    if (FCaller && !(*FCaller == caller)) throw EOleException("Refused: this connection belongs to another session");
    if (!FCaller) {
      FCaller = caller;
      FLoginTimer.cancel();
    }
  }

  WireReply Invoke(WireCall& call) {
    WireReply reply;
    {
      std::vector<std::pair<size_t, Variant>> before;
      for (size_t i = 0; i < call.Args.size(); ++i)
        if (call.ByRef[i]) before.emplace_back(i, call.Args[i]);
      reply.Result = Object(call.Object)->Invoke(call.Method, call.Kind, call.Args);
      for (auto& [index, value] : before)
        if (!(call.Args[index] == value)) reply.Changed.emplace_back(index, call.Args[index]);
    }
    return reply;
  }

  void Send(std::string frame, bool closeAfter) {
    FOut = std::move(frame);
    Expect(FState->Opts.FrameTimeout);
    asio::async_write(FSocket, asio::buffer(FOut),
                      [self = shared_from_this(), closeAfter](const asio::error_code& ec, size_t) {
                        self->ExpectNothing();
                        if (ec || closeAfter) return self->Finish();
                        self->ReadHeader();
                      });
  }

  asio::ip::tcp::socket FSocket;
  std::mutex FSendLock;  // a call thread's send against closing the socket
  asio::steady_timer FTimer;
  std::chrono::steady_clock::time_point FDeadline = std::chrono::steady_clock::time_point::max();
  asio::steady_timer FLoginTimer{FSocket.get_executor()};
  std::shared_ptr<TAppServerListener::State> FState;
  std::string FPeer;
  std::string FPeerAddress;
  bool FLoopback = false;
  std::optional<TCaller> FCaller;
  unsigned char FHeader[WireCodec::HeaderSize] = {};
  std::string FBody;
  std::string FOut;
  std::map<std::string, DispatchPtr, LessNoCase> FObjects;

 public:
  // Counts the client, in all and from its address, while the session lives.
  struct Slot {
    TAppServerListener::State& S;
    std::string Peer;
    Slot(TAppServerListener::State& state, std::string peer) : S(state), Peer(std::move(peer)) {
      ++S.Clients;
      std::lock_guard lock(S.PeerLock);
      ++S.PeerClients[Peer];
    }
    ~Slot() {
      --S.Clients;
      std::lock_guard lock(S.PeerLock);
      if (--S.PeerClients[Peer] == 0) S.PeerClients.erase(Peer);
    }
  };
  std::unique_ptr<Slot> Seat;
};

namespace {

void Accept(const std::shared_ptr<TAppServerListener::State>& state) {
  state->Acceptor->async_accept(asio::make_strand(*state->Io), [state](const asio::error_code& ec,
                                                                       asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !state->Acceptor->is_open()) return;
    if (ec) {
      // Out of descriptors or memory: try again shortly instead of spinning.
      state->Note("accepting failed: " + ec.message());
      auto pause = std::make_shared<asio::steady_timer>(state->Acceptor->get_executor(), std::chrono::milliseconds(100));
      pause->async_wait([state, pause](const asio::error_code&) { Accept(state); });
      return;
    }
    {
      asio::error_code ignored;
      socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      auto session = std::make_shared<Session>(std::move(socket), state);
      {
        std::lock_guard lock(state->Lock);
        state->Sessions.insert(session);
      }
      size_t fromPeer = 0;
      {
        std::lock_guard lock(state->PeerLock);
        auto found = state->PeerClients.find(session->PeerAddress());
        if (found != state->PeerClients.end()) fromPeer = found->second;
      }
      if (state->Clients.load() >= state->Opts.MaxClients) {
        state->Note("refusing a client: " + std::to_string(state->Opts.MaxClients) + " clients already connected");
        session->Reject("Server busy: too many clients");
      } else if (fromPeer >= state->Opts.MaxClientsPerPeer) {
        state->Note("refusing a client of " + session->PeerAddress() + ": " + std::to_string(fromPeer) +
                    " connections from that address already");
        session->Reject("Server busy: too many connections from this address");
      } else {
        session->Seat = std::make_unique<Session::Slot>(*state, session->PeerAddress());
        session->Start();
      }
    }
    Accept(state);
  });
}

}  // namespace

TAppServerListener::TAppServerListener(Options options, Factory factory, Logger logger)
    : FState(std::make_shared<State>(std::move(options), std::move(factory), std::move(logger))) {}

TAppServerListener::~TAppServerListener() { Stop(); }

void TAppServerListener::Start() {
  State& s = *FState;
  if (s.Opts.Port < 0 || s.Opts.Port > 65535) throw std::invalid_argument("Port out of range: " + std::to_string(s.Opts.Port));
  asio::ip::tcp::endpoint endpoint(asio::ip::make_address(s.Opts.Address), static_cast<unsigned short>(s.Opts.Port));
  s.Io = std::make_unique<asio::io_context>(static_cast<int>(s.Opts.Workers));
  s.Acceptor = std::make_unique<asio::ip::tcp::acceptor>(asio::make_strand(*s.Io));
  s.Acceptor->open(endpoint.protocol());
  s.Acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true));
  s.Acceptor->bind(endpoint);
  s.Acceptor->listen();
  s.BoundPort = s.Acceptor->local_endpoint().port();
  s.Calls = std::make_unique<asio::thread_pool>(std::max<size_t>(1, s.Opts.CallThreads ? s.Opts.CallThreads : s.Opts.MaxClients));
  s.Work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(s.Io->get_executor());
  Accept(FState);
  for (size_t i = 0; i < std::max<size_t>(1, s.Opts.Workers); ++i) s.Threads.emplace_back([io = s.Io.get()] { io->run(); });
  s.Note("listening on " + s.Opts.Address + ":" + std::to_string(s.BoundPort));
}

void TAppServerListener::Stop() {
  State& s = *FState;
  if (!s.Acceptor) return;  // never started, or Start failed before making the acceptor
  // Runs on the acceptor's strand, so no session is accepted after the others were closed.
  asio::post(s.Acceptor->get_executor(), [state = FState] {
    asio::error_code ignored;
    state->Acceptor->close(ignored);
    std::lock_guard lock(state->Lock);
    for (const auto& session : state->Sessions) session->Close();
  });
  s.Work.reset();
  for (std::thread& thread : s.Threads) thread.join();
  s.Threads.clear();
  // The listener's threads ran until every call in progress was answered; no call is left.
  if (s.Calls) s.Calls->join();
  s.Calls.reset();
  {
    std::lock_guard lock(s.Lock);
    s.Sessions.clear();
  }
  s.Acceptor.reset();
  s.Io.reset();
  s.Note("stopped");
}

int TAppServerListener::Port() const { return FState->BoundPort; }

size_t TAppServerListener::ClientCount() const { return FState->Clients.load(); }
