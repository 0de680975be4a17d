#pragma once
// The connection to an application server: a TCP connection to Address:Port over which the
// object named ServerName is called. AppServer is that object as a Dispatch. When the object was
// created in this process instead (the in-process server), it is handed to the connection with
// SetAppServer and the connection serves it without any socket. As a remote server component,
// client data sets fetch their records through it.
//
// A server that knows its callers serves only calls of a session: SessionToken (set before or
// after Open) is presented with every call, and OpenSession logs in and keeps the token it gets.
// The in-process server needs no session.

#include <chrono>
#include <memory>
#include <string>

#include "Dispatch.h"
#include "TCustomRemoteServer.h"
#include "WireCodec.h"

class TSimpleObjectBroker;
class WireChannel;

class TSocketConnection : public TCustomRemoteServer {
 public:
  explicit TSocketConnection(TComponent* owner = nullptr);
  ~TSocketConnection() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& Address() const { return FAddress; }
  void SetAddress(const std::string& address) { FAddress = address; }
  int Port() const { return FPort; }
  void SetPort(int port) { FPort = port; }
  const std::string& ServerName() const { return FServerName; }
  void SetServerName(const std::string& name) { FServerName = name; }
  TSimpleObjectBroker* ObjectBroker() const { return FObjectBroker; }
  void SetObjectBroker(TSimpleObjectBroker* broker) { FObjectBroker = broker; }
  std::chrono::milliseconds ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(std::chrono::milliseconds timeout) { FConnectTimeout = timeout; }
  std::chrono::milliseconds CallTimeout() const { return FCallTimeout; }
  void SetCallTimeout(std::chrono::milliseconds timeout) { FCallTimeout = timeout; }
  void SetLimits(WireLimits limits) { FLimits = limits; }
  const std::string& SessionToken() const { return FSessionToken; }
  void SetSessionToken(const std::string& token);

  // Logs in to the remote server (connecting first when needed) and keeps the session's token,
  // which it also answers; raises EOleException with the server's refusal. With an in-process
  // server attached it does nothing and answers an empty text.
  std::string OpenSession(const std::string& userId, const std::string& companyId, const std::string& password);

  // True while the socket is open or an in-process object is attached. Unlike the component's
  // Connected property it notices a server that dropped the connection.
  bool Connected() const;
  // Connects (raises EOleException with the reason when it cannot); connects again when the
  // server dropped the connection since.
  void Open();
  void Close();

  // The server object: the in-process one when attached, else the remote one while connected.
  DispatchPtr AppServer() const;
  void SetAppServer(DispatchPtr object) { FLocalServer = std::move(object); }
  DispatchPtr GetAppServer() override { return AppServer(); }

 protected:
  void DoConnect(bool connect) override;

 private:
  void Connect();
  void ConnectAt(const std::string& address, int port);
  void Disconnect();

  std::string FAddress;
  int FPort = 211;
  std::string FServerName;
  TSimpleObjectBroker* FObjectBroker = nullptr;
  std::chrono::milliseconds FConnectTimeout{5000};
  std::chrono::milliseconds FCallTimeout{120000};
  WireLimits FLimits;
  std::string FSessionToken;
  std::shared_ptr<WireChannel> FChannel;
  DispatchPtr FRemoteServer;
  DispatchPtr FLocalServer;
};
