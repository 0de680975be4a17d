#pragma once
// A list of application servers to choose from. A connection that has a broker asks it for a
// server instead of using its own address, and reports back whether connecting worked, so that a
// server that failed is skipped until every server has failed.

#include <string>
#include <vector>

class TSimpleObjectBroker {
 public:
  struct TServerItem {
    std::string ComputerName;
    int Port = 211;
    bool Enabled = true;
  };

  std::vector<TServerItem> Servers;
  bool LoadBalanced = false;  // start at a random server instead of the first

  // The next server to try; raises when the list is empty. When all are disabled they are all
  // enabled again.
  const TServerItem& GetComputerForGUID();
  void SetConnectStatus(const std::string& computerName, bool success);

 private:
  size_t FNext = 0;
  bool FStarted = false;
};
