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

// With less of the call's time-out left, a second attempt could not finish: the lost reply stands.
constexpr std::chrono::milliseconds ShortestRetry{50};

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
  const size_t unkeyed = kind == InvokeKind::Method ? UnkeyedSubmission(name) : 0;
  const bool keyed = unkeyed != 0 && args.size() == unkeyed + 1;
  const bool submission = unkeyed != 0 && (args.size() == unkeyed || keyed);
  // The arguments are copied once, straight into the call.
  WireCall call{FObjectName, std::string(name), kind, {}, {}, {}};
  call.Args.reserve(args.size() + 1);
  for (const Variant& arg : args) call.Args.push_back(arg.Deref());
  call.ByRef.assign(call.Args.size(), !submission);
  if (submission && !keyed) {
    call.Args.emplace_back(NewRequestKey());
    call.ByRef.push_back(false);
  }
  return Send(call, args, submission);
}

Variant RemoteDispatch::Send(const WireCall& call, std::span<Variant> args, bool submission) {
  const auto deadline = std::chrono::steady_clock::now() + FTimeout;
  WireReply reply;
  try {
    reply = Exchange(call, FTimeout);
  } catch (const ELostReply&) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!submission || left < ShortestRetry) throw;
    try {
      reply = Exchange(call, left);
    } catch (const EOleException& again) {
      // The first attempt may have been carried out, whatever became of the second.
      throw ELostReply(again.what());
    }
  }
  if (reply.Failed) throw EOleException(reply.Error);
  for (auto& [index, value] : reply.Changed)
    if (index < args.size()) args[index].Deref() = std::move(value);
  return std::move(reply.Result);
}

WireReply RemoteDispatch::Exchange(const WireCall& call, std::chrono::milliseconds timeout) {
  try {
    return FChannel->Call(call, timeout);
  } catch (const ELostReply&) {
    throw;
  } catch (const EOleException& e) {
    throw EServerUnreachable(e.what());
  }
}
