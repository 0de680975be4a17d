#pragma once
// A plug-in loaded into the test program through its C entries only, with the host's object and
// modal driver, for tests that call the controller's slots directly.

#include <memory>
#include <vector>

#include "PluginFixture.h"
#include "THostContext.h"
#include "TModalDriver.h"
#include "TPluginLibrary.h"

class TPluginHarness {
 public:
  // Loads the library once for the whole program (a plug-in is never unloaded).
  static const TPluginLibrary& Plugin(const std::string& fileName = "libZELR07C.so");

  explicit TPluginHarness(const TInstallation& installation);
  ~TPluginHarness();

  // A controller with the host object stored and the events recorded.
  TControllerPtr NewController();
  // A controller initialised with the standard identity; its form exists.
  TControllerPtr InitialisedController();

  std::vector<int32_t> Events;
  std::shared_ptr<THostContext> Context;
  std::shared_ptr<TModalDriver> Driver;
  DispatchPtr Automation;

 private:
  static void OnEvent(void* context, int32_t eventCode, KwController* controller);
};

// Runs Initialize with a C++ value.
int32_t InitializeWith(KwController* controller, const Variant& params);
