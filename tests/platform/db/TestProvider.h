#pragma once
// A remote server whose provider answers AS_GetRecords with a packet the test builds, and the
// packet of a small scheme table.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DispatchObject.h"
#include "TCustomRemoteServer.h"

// The provider side: answers AS_GetRecords with a packet built by the test.
class Provider : public DispatchObject {
 public:
  explicit Provider(Variant packet) : FPacket(std::move(packet)) {
    Method("AS_GetRecords", [this](std::span<Variant> args) {
      Asked.push_back(Arg(args, 0).ToString());
      return FPacket;
    });
  }
  std::vector<std::string> Asked;

 private:
  Variant FPacket;
};

class TTestServer : public TCustomRemoteServer {
 public:
  explicit TTestServer(TComponent* owner) : TCustomRemoteServer(owner) {}
  DispatchPtr GetAppServer() override { return GetConnected() ? Server : nullptr; }
  std::shared_ptr<Provider> Server;
};

inline Variant Row(std::vector<Variant> values) { return Variant::ArrayOf(std::move(values)); }

inline Variant SchemePacket() {
  return Variant::ArrayOf({Row({"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"}),
                           Variant::ArrayOf({Row({"monthly", "u1", "ZELR07", "20050102"}),
                                             Row({"daily", "u1", "ZELR07", "20050103"}),
                                             Row({"daily", "u2", "ZELR07", "20050104"}),
                                             Row({"Daily", "u1", "ZELR08", "20050105"})})});
}
