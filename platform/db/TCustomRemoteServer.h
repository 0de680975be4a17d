#pragma once
// A connection to an application server that client data sets fetch their records through.
// GetAppServer answers the server's automation object (nullptr while there is none); Connected
// opens and closes the connection. The socket connection and test providers derive from it.

#include "Dispatch.h"
#include "Events.h"
#include "TComponent.h"

class TCustomRemoteServer : public TComponent {
 public:
  explicit TCustomRemoteServer(TComponent* owner) : TComponent(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetConnected() const { return FConnected; }
  void SetConnected(bool connected);
  virtual DispatchPtr GetAppServer() { return nullptr; }
  void Loaded() override;

  TNotifyEvent AfterConnect;
  TNotifyEvent AfterDisconnect;

 protected:
  // Opens or closes the real connection; raise to refuse. The default only records the state.
  virtual void DoConnect(bool) {}

 private:
  bool FConnected = false;
  bool FStreamedConnected = false;
};
