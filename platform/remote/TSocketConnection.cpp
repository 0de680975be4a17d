#include "TSocketConnection.h"

#include "RemoteDispatch.h"
#include "TSimpleObjectBroker.h"
#include "WireChannel.h"

TSocketConnection::TSocketConnection() = default;

TSocketConnection::~TSocketConnection() { Close(); }

bool TSocketConnection::Connected() const { return FLocalServer || (FChannel && FChannel->Connected()); }

void TSocketConnection::Open() {
  if (Connected()) return;
  if (FServerName.empty()) throw EOleException("No application server name is set");
  if (!FObjectBroker) return OpenAt(FAddress, FPort);
  std::string lastError = "no server answered";
  for (size_t tried = 0; tried < FObjectBroker->Servers.size(); ++tried) {
    TSimpleObjectBroker::TServerItem server = FObjectBroker->GetComputerForGUID();
    try {
      OpenAt(server.ComputerName, server.Port);
      FObjectBroker->SetConnectStatus(server.ComputerName, true);
      return;
    } catch (const EOleException& e) {
      FObjectBroker->SetConnectStatus(server.ComputerName, false);
      lastError = e.what();
    }
  }
  throw EOleException(lastError);
}

void TSocketConnection::OpenAt(const std::string& address, int port) {
  if (address.empty()) throw EOleException("No application server address is set");
  auto channel = std::make_shared<WireChannel>(FLimits);
  channel->Connect(address, port, FConnectTimeout);
  FChannel = channel;
  FRemoteServer = std::make_shared<RemoteDispatch>(channel, FServerName, FCallTimeout);
}

void TSocketConnection::Close() {
  if (FChannel) FChannel->Close();
  FChannel.reset();
  FRemoteServer.reset();
  FLocalServer.reset();
}

DispatchPtr TSocketConnection::AppServer() const {
  if (FLocalServer) return FLocalServer;
  if (FChannel && FChannel->Connected()) return FRemoteServer;
  return nullptr;
}
