#pragma once
// An object served by the application server, called over the wire. Arguments travel by
// reference: whatever the server changes comes back into the caller's arguments, as with an
// object in this process.

#include <chrono>
#include <memory>
#include <string>

#include "Dispatch.h"

class WireChannel;

class RemoteDispatch : public Dispatch {
 public:
  RemoteDispatch(std::shared_ptr<WireChannel> channel, std::string objectName, std::chrono::milliseconds timeout);
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

 private:
  std::shared_ptr<WireChannel> FChannel;
  std::string FObjectName;
  std::chrono::milliseconds FTimeout;
};
