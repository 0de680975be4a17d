#pragma once
// An object served by the application server, called over the wire. Arguments travel by
// reference: whatever the server changes comes back into the caller's arguments, as with an
// object in this process.
//
// A job submission (Request with the job, Request1 with the job and the computer name) carries
// a request key: the caller's, given as one more argument, or else one of its own made before it
// is sent. Its arguments travel by value, since the server only reads them. When the reply to it
// is lost, the call is sent once more with the same key within what is left of the call's
// time-out: the server answers the identifier of the job it stored the first time instead of
// storing it twice.
//
// How a call fails tells the caller what the server did: EServerUnreachable, nothing of the call
// reached the server; ELostReply, the call went out but no reply came back, so the server may
// have carried it out; any other EOleException, the server answered with that failure.

#include <chrono>
#include <memory>
#include <string>

#include "Dispatch.h"
#include "WireChannel.h"
#include "WireCodec.h"

// The call never reached the application server: nothing of it was carried out.
class EServerUnreachable : public EOleException {
 public:
  using EOleException::EOleException;
};

class RemoteDispatch : public Dispatch {
 public:
  RemoteDispatch(std::shared_ptr<WireChannel> channel, std::string objectName, std::chrono::milliseconds timeout);
  Variant Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) override;

  // A fresh random key (32 hexadecimal digits) for one submission.
  static std::string NewRequestKey();

 private:
  // Sends the call and writes what the server changed back into `args`; a submission goes by
  // value and is sent again once when its reply is lost and time is left.
  Variant Send(const WireCall& call, std::span<Variant> args, bool submission);
  // One exchange on the channel, its failures sorted as the header says.
  WireReply Exchange(const WireCall& call, std::chrono::milliseconds timeout);

  std::shared_ptr<WireChannel> FChannel;
  std::string FObjectName;
  std::chrono::milliseconds FTimeout;
};
