#pragma once
// The lookup service: the lookup window, the phrase picker and the date shortcut. A desktop host
// shows real windows for the lookup (the rows of the table the request names) and the date
// shortcut (THostContext::LookupWindow, DateWindow). A headless host has nobody to pick, so each
// answers what the scenario queued in the context; with nothing queued the lookup window and the
// phrase picker are cancelled and the date shortcut keeps its date.

#include <memory>

#include "DispatchObject.h"
#include "THostContext.h"

class TLookupService : public DispatchObject {
 public:
  explicit TLookupService(std::shared_ptr<THostContext> context);

 private:
  // The 19-element request; answers rows (an array of arrays) or empty when cancelled.
  Variant F2GetData(const Variant& request);
  // [flag, date YYYYMMDD, database] -> the chosen date.
  Variant ShowInputDay(const Variant& request);

  std::shared_ptr<THostContext> FContext;
};
