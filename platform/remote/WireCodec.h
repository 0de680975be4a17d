#pragma once
// The wire format of remote automation calls. One frame is a 4-byte big-endian body length
// followed by one msgpack map:
//   call:  {"object": text, "method": text, "kind": 0 method | 1 get | 2 put,
//           "args": [value...], "byref": [bool...], "session": text (optional)}
//   reply: {"result": value, "byref": [[index, value]...]}  or  {"error": text}
// A value is a msgpack array whose first element is the variant's type tag:
//   [0] empty, [1] null, [2 | 3 | 20, int] 16/32/64-bit integers, [5, float] double,
//   [7, float] date, [8, str] Unicode string, [11, bool], [256, bin, code page] 8-bit string,
//   [0x200C, [[low, high]...], [item...]] array (items with the first index varying fastest).
// Every frame comes from outside: sizes, counts and nesting are bounded and checked before
// anything is allocated (a first pass over the bytes counts every object and the arguments
// before the message is unpacked), and anything malformed raises EWireError. Calls and replies
// have bounds of their own: a server reads calls within small bounds, while a client reads
// replies within larger ones, so that a long list (a data set of a hundred thousand rows) reaches
// it whole.
//
// The object named WireSessionObject is the server's own: its method "Open" takes user, company
// and password and answers a session token, "Close" ends the session of the call. Every other
// call names the session it belongs to in "session".

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Dispatch.h"
#include "Variant.h"

// A frame or value that breaks the format or its limits.
class EWireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WireLimits {
  size_t MaxFrame = 1 << 20;     // bytes of one frame body
  size_t MaxDepth = 8;           // arrays inside arrays inside a value
  size_t MaxArray = 65536;       // elements of one array
  size_t MaxValues = 262144;     // values in one message, all arrays together
  size_t MaxString = 1 << 20;    // bytes of one string
  size_t MaxArguments = 32;      // arguments of one call
  size_t MaxObjects = 262144;    // msgpack objects of one message, counted before unpacking

  // The bounds of the replies a client reads from its server: large enough for a list of a few
  // hundred thousand rows, still bounded so that a broken server cannot make its client allocate
  // without end (a few hundred megabytes at worst).
  static WireLimits Replies() {
    WireLimits limits;
    limits.MaxFrame = size_t(64) << 20;
    limits.MaxArray = size_t(1) << 20;
    limits.MaxValues = size_t(1) << 22;
    limits.MaxString = size_t(16) << 20;
    limits.MaxObjects = size_t(1) << 23;
    return limits;
  }
};

inline constexpr const char* WireSessionObject = "KW.Session";

struct WireCall {
  std::string Object;
  std::string Method;
  InvokeKind Kind = InvokeKind::Method;
  std::vector<Variant> Args;
  std::vector<bool> ByRef;  // one flag per argument: the caller wants its changed value back
  std::string Session;      // the caller's session token; empty without a session
};

struct WireReply {
  bool Failed = false;
  std::string Error;
  Variant Result;
  std::vector<std::pair<size_t, Variant>> Changed;  // by-reference arguments after the call
};

class WireCodec {
 public:
  static constexpr size_t HeaderSize = 4;

  // `limits` bound calls and stored values, `replyLimits` bound replies.
  explicit WireCodec(WireLimits limits = {}, WireLimits replyLimits = WireLimits::Replies());
  const WireLimits& Limits() const { return FLimits; }
  const WireLimits& ReplyLimits() const { return FReplyLimits; }

  // Whole frames, length prefix included. A non-empty `session` stands for the call's own.
  std::string EncodeCall(const WireCall& call, std::string_view session = {}) const;
  std::string EncodeReply(const WireReply& reply) const;
  // Frame bodies, without the length prefix.
  WireCall DecodeCall(std::string_view body) const;
  WireReply DecodeReply(std::string_view body) const;

  // The body length a header announces; raises when it exceeds the frame limit of a call
  // (BodyLength) or of a reply (ReplyLength).
  size_t BodyLength(const unsigned char* header) const;
  size_t ReplyLength(const unsigned char* header) const;

  // One value alone (no prefix): the durable form of stored jobs. Encoding raises EWireError for
  // a value that would not decode within the limits.
  std::string EncodeValue(const Variant& value) const;
  Variant DecodeValue(std::string_view bytes) const;

 private:
  WireLimits FLimits;
  WireLimits FReplyLimits;
};
