/*
 * Exposes the validator to a plug-in as a dispatch object. The ProductID and BaseLimited
 * properties only store what the plug-in sets. QueryData and CheckValue share Check, which records
 * the call in the host context, looks the row up in the context's company store, and writes the
 * result back through the by-reference fifth argument.
 */
#include "TValidatorService.h"

#include "HostValues.h"

TValidatorService::TValidatorService(std::shared_ptr<THostContext> context) : FContext(std::move(context)) {
  Property("ProductID", [this] { return FProductID; }, [this](const Variant& value) { FProductID = value.Deref(); });
  Property("BaseLimited", [this] { return FBaseLimited; }, [this](const Variant& value) { FBaseLimited = value.Deref(); });
  Method("QueryData", [this](std::span<Variant> args) { return Check("QueryData", args); });
  Method("CheckValue", [this](std::span<Variant> args) { return Check("CheckValue", args); });
}

Variant TValidatorService::Check(const char* member, std::span<Variant> args) {
  std::string table = Arg(args, 0).Deref().ToString();
  std::string kind = Arg(args, 1).Deref().ToString();
  std::vector<std::string> params = ParameterTexts(Arg(args, 3));
  Variant& row = Arg(args, 4).Deref();
  FContext->Record(member, table + " " + kind + " " + Describe(Arg(args, 3)));
  std::optional<TCompanyStore::Row> found = FContext->Store->MasterRow(table, kind, params);
  if (!found) {
    // A miss clears the caller's row variable, so a row left from an earlier call cannot be
    // mistaken for this one's.
    row = Variant();
    return false;
  }
  row = TextArray(*found);
  return true;
}
