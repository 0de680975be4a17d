/*
 * A remote-server component that reaches its application server over a WireChannel, or uses a
 * local server object when one is set. Connect picks an address, either its own or the broker's
 * servers in turn, and builds a channel plus a RemoteDispatch on it. Disconnect drops all of these
 * together. OpenSession asks the server's session object for a token and stores it for the
 * channel.
 */
#include "TSocketConnection.h"

#include "ClassBuilder.h"
#include "RemoteDispatch.h"
#include "TSimpleObjectBroker.h"
#include "WireChannel.h"

namespace {
// Calling StaticClass during static initialization builds the class description before main runs,
// rather than on first use.
[[maybe_unused]] const ClassInfo& Registered = TSocketConnection::StaticClass();
}  // namespace

const ClassInfo& TSocketConnection::StaticClass() {
  // Built once, with thread-safe initialization of the function-local static; the trailing values
  // are the property defaults, such as port 211.
  static const ClassInfo& info =
      ClassBuilder<TSocketConnection>("TSocketConnection", TCustomRemoteServer::StaticClass())
          .Property("Address", &TSocketConnection::Address, &TSocketConnection::SetAddress, "")
          .Property("Port", &TSocketConnection::Port, &TSocketConnection::SetPort, 211)
          .Property("ServerName", &TSocketConnection::ServerName, &TSocketConnection::SetServerName, "")
          .Property("SessionToken", &TSocketConnection::SessionToken, &TSocketConnection::SetSessionToken, "")
          .Build();
  return info;
}

TSocketConnection::TSocketConnection(TComponent* owner) : TCustomRemoteServer(owner) {}

TSocketConnection::~TSocketConnection() { Disconnect(); }

// A local server counts as connected with no channel at all.
bool TSocketConnection::Connected() const { return FLocalServer || (FChannel && FChannel->Connected()); }

void TSocketConnection::Open() {
  if (Connected()) return;
  // A connected flag left set while the channel has dropped is cleared first, so that setting it
  // again is a real change.
  if (GetConnected()) SetConnected(false);
  SetConnected(true);
}

void TSocketConnection::Close() {
  // When the flag is clear, Disconnect still releases whatever is left, such as a local server.
  if (GetConnected()) return SetConnected(false);
  Disconnect();
}

void TSocketConnection::DoConnect(bool connect) {
  if (!connect) return Disconnect();
  if (!Connected()) Connect();
}

void TSocketConnection::Connect() {
  if (FServerName.empty()) throw EOleException("No application server name is set");
  if (!FObjectBroker) return ConnectAt(FAddress, FPort);
  std::string lastError = "no server answered";
  // At most one attempt per server; because failed servers are disabled, three failing servers
  // give three different attempts and the last error is raised.
  for (size_t tried = 0; tried < FObjectBroker->Servers.size(); ++tried) {
    TSimpleObjectBroker::TServerItem server = FObjectBroker->GetComputerForGUID();
    try {
      ConnectAt(server.ComputerName, server.Port);
      FObjectBroker->SetConnectStatus(server.ComputerName, true);
      return;
    } catch (const EOleException& e) {
      FObjectBroker->SetConnectStatus(server.ComputerName, false);
      lastError = e.what();
    }
  }
  throw EOleException(lastError);
}

void TSocketConnection::ConnectAt(const std::string& address, int port) {
  if (address.empty()) throw EOleException("No application server address is set");
  // Until channel->Connect succeeds, FChannel and FRemoteServer are untouched, so a failed attempt
  // leaves the previous state in place.
  auto channel = std::make_shared<WireChannel>(FLimits);
  // The token goes on the new channel before it connects, so the channel carries it from the
  // start.
  channel->SetSessionToken(FSessionToken);
  channel->Connect(address, port, FConnectTimeout);
  FChannel = channel;
  FRemoteServer = std::make_shared<RemoteDispatch>(channel, FServerName, FCallTimeout);
}

void TSocketConnection::Disconnect() {
  if (FChannel) FChannel->Close();
  FChannel.reset();
  // After this, AppServer returns nullptr.
  FRemoteServer.reset();
  FLocalServer.reset();
}

DispatchPtr TSocketConnection::AppServer() const {
  if (FLocalServer) return FLocalServer;
  // A dropped channel gives nullptr instead of a RemoteDispatch whose calls would fail.
  if (FChannel && FChannel->Connected()) return FRemoteServer;
  return nullptr;
}

void TSocketConnection::SetSessionToken(const std::string& token) {
  FSessionToken = token;
  // Kept for channels made later and passed to the live one.
  if (FChannel) FChannel->SetSessionToken(token);
}

std::string TSocketConnection::OpenSession(const std::string& userId, const std::string& companyId,
                                           const std::string& password) {
  // A local server needs no session, so the token is empty.
  if (FLocalServer) return {};
  Open();
  if (!FChannel) throw EOleException("Not connected to the application server");
  // A temporary RemoteDispatch on the same channel, addressed to WireSessionObject; its token then
  // applies to later calls on the channel.
  RemoteDispatch sessions(FChannel, WireSessionObject, FCallTimeout);
  std::string token = sessions.Call("Open", {Variant(userId), Variant(companyId), Variant(password)}).ToString();
  SetSessionToken(token);
  return token;
}
