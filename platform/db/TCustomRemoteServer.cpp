/*
 * Keeps the remote server's Connected state and fires AfterConnect or AfterDisconnect around
 * DoConnect. While the component is being loaded the requested state is only remembered, and
 * Loaded connects afterwards.
 */
#include "TCustomRemoteServer.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomRemoteServer::StaticClass();
}  // namespace

const ClassInfo& TCustomRemoteServer::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TCustomRemoteServer>("TCustomRemoteServer", TComponent::StaticClass())
          .Property("Connected", &TCustomRemoteServer::GetConnected, &TCustomRemoteServer::SetConnected, false)
          .Event("AfterConnect", &TCustomRemoteServer::AfterConnect)
          .Event("AfterDisconnect", &TCustomRemoteServer::AfterDisconnect)
          .Build();
  return info;
}

// DoConnect runs before FConnected changes, so if it raises, the state stays as it was and no
// event fires. Setting the current state again does nothing.
void TCustomRemoteServer::SetConnected(bool connected) {
  if (InState(csLoading)) {
    FStreamedConnected = connected;
    return;
  }
  if (connected == FConnected) return;
  DoConnect(connected);
  FConnected = connected;
  if (connected) {
    AfterConnect(this);
  } else {
    AfterDisconnect(this);
  }
}

void TCustomRemoteServer::Loaded() {
  TComponent::Loaded();
  if (FStreamedConnected) SetConnected(true);
}
