#pragma once
// The validator service: whether a value exists in a master table, answering the found row by
// the table's positional layout (server/SCHEMA.md).

#include <memory>

#include "DispatchObject.h"
#include "THostContext.h"

class TValidatorService : public DispatchObject {
 public:
  explicit TValidatorService(std::shared_ptr<THostContext> context);

 private:
  // (table, kind, database, params, row): True and the row stored in `row`, else False.
  Variant Check(const char* member, std::span<Variant> args);

  std::shared_ptr<THostContext> FContext;
  Variant FProductID;
  Variant FBaseLimited;
};
