#pragma once
// The counter service: the company's system information and the counters the plug-in reads.
// The only counter is "SimpleSQL", answered for the allowed statements of TSimpleSqlGuard.

#include <memory>

#include "DispatchObject.h"
#include "THostContext.h"

class TCounterService : public DispatchObject {
 public:
  explicit TCounterService(std::shared_ptr<THostContext> context);

 private:
  // [0..1, 0..n-1]: names in [0, i], values in [1, i]; empty when the company has none.
  Variant GetSysInfo(const Variant& companyId);
  // SimpleSQL with [statement, column]: the rows [[value]], or an empty array when the key is absent.
  Variant GetCounter(const std::string& name, const Variant& params);

  std::shared_ptr<THostContext> FContext;
};
