#pragma once
// The automation object the library offers its host (GetAutomationObject): the framework's
// automation of forms, served by name through the C interface, with the host's modal driver.
// Members and their arguments: sdk/include/kw_automation.h.

#include <memory>

#include "Automation.h"
#include "DispatchObject.h"

class TAutomationObject : public DispatchObject {
 public:
  TAutomationObject();

  // The object of this process: the one the host still holds, else a new one.
  static std::shared_ptr<TAutomationObject> Instance();

 private:
  void RegisterComponentMembers();
  void RegisterInputMembers();
  void RegisterModalMembers();
  // One round of a modal loop with no queued answer: the host's driver acts.
  void DriveModal(TForm& form);

  Automation FAutomation;
  Variant FDriver;
};
