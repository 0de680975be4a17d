/*
 * Hands out servers round-robin from FNext, skipping those that SetConnectStatus marked as failed.
 * On the first call with LoadBalanced set, the starting point is random.
 */
#include "TSimpleObjectBroker.h"

#include <random>

#include "Dispatch.h"

const TSimpleObjectBroker::TServerItem& TSimpleObjectBroker::GetComputerForGUID() {
  if (Servers.empty()) throw EOleException("The object broker has no servers");
  if (!FStarted) {
    FStarted = true;
    if (LoadBalanced) FNext = std::random_device{}() % Servers.size();
  }
  bool anyEnabled = false;
  for (const TServerItem& server : Servers) anyEnabled = anyEnabled || server.Enabled;
  // With none enabled, every server gets another chance.
  if (!anyEnabled)
    for (TServerItem& server : Servers) server.Enabled = true;
  for (size_t tried = 0; tried < Servers.size(); ++tried) {
    size_t index = (FNext + tried) % Servers.size();
    if (!Servers[index].Enabled) continue;
    // With A, B and C all enabled and a start at A, successive calls give A, B, C, A.
    FNext = (index + 1) % Servers.size();
    return Servers[index];
  }
  return Servers.front();
}

void TSimpleObjectBroker::SetConnectStatus(const std::string& computerName, bool success) {
  for (TServerItem& server : Servers)
    if (server.ComputerName == computerName) server.Enabled = success;
}
