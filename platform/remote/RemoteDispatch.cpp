#include "RemoteDispatch.h"

#include "WireChannel.h"

RemoteDispatch::RemoteDispatch(std::shared_ptr<WireChannel> channel, std::string objectName,
                               std::chrono::milliseconds timeout)
    : FChannel(std::move(channel)), FObjectName(std::move(objectName)), FTimeout(timeout) {}

Variant RemoteDispatch::Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) {
  WireCall call{FObjectName, std::string(name), kind, {}, {}};
  for (const Variant& arg : args) {
    call.Args.push_back(arg.Deref());
    call.ByRef.push_back(true);
  }
  WireReply reply = FChannel->Call(call, FTimeout);
  if (reply.Failed) throw EOleException(reply.Error);
  for (auto& [index, value] : reply.Changed)
    if (index < args.size()) args[index].Deref() = std::move(value);
  return std::move(reply.Result);
}
