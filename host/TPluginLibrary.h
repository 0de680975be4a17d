#pragma once
// A report plug-in loaded from its file, seen only through its exported entries
// (sdk/include/kw_controller.h), and the controllers it makes.

#include <memory>
#include <string>

#include "DynamicLibrary.h"
#include "Dispatch.h"
#include "kw_controller.h"

struct TControllerDeleter {
  void operator()(KwController* controller) const { KwControllerDestroy(controller); }
};
using TControllerPtr = std::unique_ptr<KwController, TControllerDeleter>;

class TPluginLibrary {
 public:
  // Loads the file; raises EDynamicLibraryError when it does not load or lacks GetController.
  explicit TPluginLibrary(const std::string& path);

  // A new controller; raises EOleException with the plug-in's last error when it makes none.
  TControllerPtr CreateController() const;
  // The plug-in's automation object; raises EOleException when the plug-in offers none.
  DispatchPtr Automation() const;
  // The text of the plug-in's last failure; empty when none.
  std::string LastError() const;

 private:
  DynamicLibrary FLibrary;
  KwGetControllerProc FGetController = nullptr;
  KwGetLastErrorProc FGetLastError = nullptr;
  KwGetAutomationProc FGetAutomation = nullptr;
};
