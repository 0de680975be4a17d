/*
 * A listener on a loopback port picked by the kernel accepts clients on an acceptor thread, which
 * starts one relay thread per client. Each relay opens its own connection to the server port and
 * forwards whole frames strictly in turn: one call, then its answer. Calls that decode as Request
 * or Request1 are counted and timed, and the policy's hook and action decide whether the call is
 * sent and whether its answer is returned, dropped or held. Every socket and relay thread is
 * recorded under FLock, so the destructor can shut them all down and join them.
 */
#include "TFaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "Text.h"
#include "WireCodec.h"

namespace {

// recv may return fewer bytes than asked, so this loops until all arrive; a close (0) or an error
// gives false.
bool ReadAll(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL turns a write to a peer that already closed into an error instead of a SIGPIPE
    // that would end the test process.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// One whole frame (length prefix included); empty when the peer closed or sent garbage.
std::string ReadFrame(int fd, bool reply, std::string* body = nullptr) {
  const WireCodec codec;
  unsigned char header[WireCodec::HeaderSize];
  if (!ReadAll(fd, reinterpret_cast<char*>(header), sizeof header)) return {};
  size_t length = 0;
  try {
    // Call and reply headers are measured by different codec methods; a header the codec throws on
    // ends the relay as a close would.
    length = reply ? codec.ReplyLength(header) : codec.BodyLength(header);
  } catch (const std::exception&) {
    return {};
  }
  std::string frame(reinterpret_cast<char*>(header), sizeof header);
  // The header stays in the frame so the bytes are forwarded exactly as received.
  frame.resize(sizeof header + length);
  if (!ReadAll(fd, frame.data() + sizeof header, length)) return {};
  if (body) *body = frame.substr(sizeof header);
  return frame;
}

bool IsSubmission(const std::string& body) {
  try {
    // A body that does not decode counts as no submission, so it passes untouched.
    const std::string method = WireCodec().DecodeCall(body).Method;
    return SameText(method, "Request") || SameText(method, "Request1");
  } catch (const std::exception&) {
    return false;
  }
}

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TFaultProxy::TFaultProxy(TPolicy policy) : FPolicy(std::move(policy)) {
  FListener = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // sin_port is zero, so the kernel picks the port; getsockname reads the chosen one back.
  if (bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(FListener, 16) != 0 ||
      getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(FListener);
    throw std::runtime_error("the proxy cannot listen");
  }
  FPort = ntohs(address.sin_port);
  FAcceptor = std::thread([this] { Accept(); });
}

TFaultProxy::~TFaultProxy() {
  // Order matters: the flag and the listener's shutdown stop accept, joining the acceptor stops
  // new relays, and shutting every socket wakes relays blocked in recv or poll. Descriptors are
  // closed only after the joins, so no relay uses a number the system has reused.
  FClosing = true;
  shutdown(FListener, SHUT_RDWR);
  FAcceptor.join();
  {
    std::lock_guard lock(FLock);
    for (int fd : FSockets) shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& relay : FRelays) relay.join();
  for (int fd : FSockets) close(fd);
  close(FListener);
}

std::optional<std::chrono::steady_clock::time_point> TFaultProxy::FirstSubmission() const {
  std::lock_guard lock(FLock);
  return FFirst;
}

void TFaultProxy::Accept() {
  while (!IsClosing()) {
    const int client = accept(FListener, nullptr, nullptr);
    // accept fails once the destructor has shut the listener down.
    if (client < 0) return;
    std::lock_guard lock(FLock);
    FSockets.push_back(client);
    FRelays.emplace_back([this, client] { Relay(client); });
  }
}

void TFaultProxy::Relay(int client) {
  // Until SetServerPort is called FServerPort is 0 and the client is turned away at once.
  const int server = FServerPort > 0 ? ConnectLoopback(FServerPort) : -1;
  if (server < 0) return static_cast<void>(shutdown(client, SHUT_RDWR));
  {
    std::lock_guard lock(FLock);
    FSockets.push_back(server);
  }
  std::string body;
  for (std::string call = ReadFrame(client, false, &body); !call.empty(); call = ReadFrame(client, false, &body)) {
    TAction action = paPass;
    if (IsSubmission(body)) {
      // The atomic count is shared by all relays, so n runs 1, 2, … across connections.
      const int number = ++FSubmissions;
      {
        std::lock_guard lock(FLock);
        if (!FFirst) FFirst = std::chrono::steady_clock::now();
      }
      if (FPolicy.Hook) FPolicy.Hook(number);
      action = FPolicy.Action(number);
    }
    // With paCloseUnsent the loop ends before the write, so the server never receives the call.
    if (action == paCloseUnsent || !WriteAll(server, call)) break;
    const std::string answer = ReadFrame(server, true);
    if (answer.empty() || action == paDropAnswer) break;
    if (action == paHoldAnswer) {
      // POLLRDHUP ends the wait early when the client hangs up; otherwise the answer waits the
      // full Hold.
      pollfd wait{client, POLLRDHUP, 0};
      poll(&wait, 1, static_cast<int>(FPolicy.Hold.count()));  // sooner only when the client gave up
    }
    if (!WriteAll(client, answer)) break;
  }
  // Only shutdown here; the descriptors stay in FSockets and are closed by the destructor.
  shutdown(client, SHUT_RDWR);
  shutdown(server, SHUT_RDWR);
}
