#include "RemoteDispatch.h"

#include <random>

#include "Text.h"
#include "WireChannel.h"

namespace {

// The argument count of a submission that carries no key yet, or 0 for any other call.
size_t UnkeyedSubmission(std::string_view name) {
  if (SameText(std::string(name), "Request")) return 1;
  if (SameText(std::string(name), "Request1")) return 2;
  return 0;
}

}  // namespace

RemoteDispatch::RemoteDispatch(std::shared_ptr<WireChannel> channel, std::string objectName,
                               std::chrono::milliseconds timeout)
    : FChannel(std::move(channel)), FObjectName(std::move(objectName)), FTimeout(timeout) {}

std::string RemoteDispatch::NewRequestKey() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return text;
}

Variant RemoteDispatch::Invoke(std::string_view name, InvokeKind kind, std::span<Variant> args) {
  size_t unkeyed = kind == InvokeKind::Method ? UnkeyedSubmission(name) : 0;
  bool submission = unkeyed != 0 && args.size() == unkeyed;
  // The arguments are copied once, straight into the call.
  WireCall call{FObjectName, std::string(name), kind, {}, {}, {}};
  call.Args.reserve(args.size() + 1);
  for (const Variant& arg : args) call.Args.push_back(arg.Deref());
  call.ByRef.assign(call.Args.size(), !submission);
  if (submission) {
    call.Args.emplace_back(NewRequestKey());
    call.ByRef.push_back(false);
  }
  return Send(call, args, submission);
}

Variant RemoteDispatch::Send(const WireCall& call, std::span<Variant> args, bool submission) {
  WireReply reply;
  try {
    reply = FChannel->Call(call, FTimeout);
  } catch (const ELostReply&) {
    if (!submission) throw;
    reply = FChannel->Call(call, FTimeout);
  }
  if (reply.Failed) throw EOleException(reply.Error);
  for (auto& [index, value] : reply.Changed)
    if (index < args.size()) args[index].Deref() = std::move(value);
  return std::move(reply.Result);
}
