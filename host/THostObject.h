#pragma once
// The host's automation object, which the plug-in receives in HostObject and calls by name:
// VersionType, ProductID, GetMessage, CallHelp, Com_Counter, Com_Validator, Com_F2Window and
// GetFileList.

#include <memory>

#include "DispatchObject.h"
#include "THostContext.h"

class THostObject : public DispatchObject {
 public:
  explicit THostObject(std::shared_ptr<THostContext> context);

 private:
  std::shared_ptr<THostContext> FContext;
};
