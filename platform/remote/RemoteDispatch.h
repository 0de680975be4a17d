#pragma once
// An object served by the application server, called over the wire. Arguments travel by
// reference: whatever the server changes comes back into the caller's arguments, as with an
// object in this process.
//
// A job submission (Request with the job alone, Request1 with the job and the computer name) is
// given a request key of its own before it is sent; its arguments travel by value, since the
// server only reads them. When the reply to it is lost, the call is
// sent once more with the same key: the server answers the identifier of the job it stored the
// first time instead of storing it twice.

#include <chrono>
#include <memory>
#include <string>

#include "Dispatch.h"
#include "WireCodec.h"

class WireChannel;

class RemoteDispatch : public Dispatch {
 public:
  RemoteDispatch(std::shared_ptr<WireChannel> channel, std::string objectName, std::chrono::milliseconds timeout);
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

  // A fresh random key (32 hexadecimal digits) for one submission.
  static std::string NewRequestKey();

 private:
  // Sends the call and writes what the server changed back into `args`; a submission goes by
  // value and is sent again once when its reply is lost.
  Variant Send(const WireCall& call, std::span<Variant> args, bool submission);

  std::shared_ptr<WireChannel> FChannel;
  std::string FObjectName;
  std::chrono::milliseconds FTimeout;
};
