/*
 * Builds the host object the plug-in calls by name, binding each method to a lambda that reads
 * from or records into the shared host context. Com_Counter, Com_Validator and Com_F2Window hand
 * out a new service object on each call. All those services share the same context, so their call
 * records and queued answers are common.
 */
#include "THostObject.h"

#include "HostValues.h"
#include "TCounterService.h"
#include "TLookupService.h"
#include "TValidatorService.h"

THostObject::THostObject(std::shared_ptr<THostContext> context) : FContext(std::move(context)) {
  Method("VersionType", [this](std::span<Variant>) { return Variant(FContext->VersionType); });
  Method("ProductID", [this](std::span<Variant>) { return Variant(FContext->ProductID); });
  Method("SessionToken", [this](std::span<Variant>) { return Variant(FContext->SessionToken); });
  Method("GetMessage", [this](std::span<Variant> args) {
    std::string type = Arg(args, 0).Deref().ToString();
    std::string id = Arg(args, 1).Deref().ToString();
    FContext->Record("GetMessage", type + ";" + id);
    // A message missing from the store comes back as empty text, not an error, and its language
    // follows the context's code page.
    return Variant(FContext->Store->Message(type, id, FContext->MessageCodePage).value_or(std::string()));
  });
  Method("CallHelp", [this](std::span<Variant> args) {
    // Help requests are only recorded and answered with an empty variant.
    FContext->Record("CallHelp", Describe(Arg(args, 0)));
    return Variant();
  });
  Method("Com_Counter", [this](std::span<Variant>) { return Variant(DispatchPtr(std::make_shared<TCounterService>(FContext))); });
  Method("Com_Validator", [this](std::span<Variant>) {
    return Variant(DispatchPtr(std::make_shared<TValidatorService>(FContext)));
  });
  Method("Com_F2Window", [this](std::span<Variant>) {
    // Of the three service methods, only this one is recorded when it hands out its service, with
    // an empty detail.
    FContext->Record("Com_F2Window", "");
    return Variant(DispatchPtr(std::make_shared<TLookupService>(FContext)));
  });
  // This host keeps no server files, so it has no file record to give.
  Method("GetFileList", [this](std::span<Variant> args) {
    FContext->Record("GetFileList", Describe(Arg(args, 0)));
    return Variant(std::string());
  });
}
