// The library's exported entries. Nothing unwinds into the host: a failure answers NULL and
// leaves its text for GetLastErrorText.
#include "AbiBridge.h"
#include "PluginError.h"
#include "TAutomationObject.h"
#include "TControllerClass.h"
#include "TDLLBaseController.h"

const TControllerClass* DLLControllerClass = nullptr;

extern "C" KW_API KwController* GetController(void) {
  return AnswerOrFail<KwController*>(nullptr, []() -> KwController* {
    if (!DLLControllerClass) throw NotAssignedError("DLLControllerClass");
    return DLLControllerClass->Create();
  });
}

extern "C" KW_API void GetLastErrorText(KwWideString* result) {
  if (!result) return;
  KwWideString text = LastErrorText().empty() ? nullptr : ToKwWideString(LastErrorText());
  KwWideStringFree(*result);
  *result = text;
}

extern "C" KW_API KwDispatch* GetAutomationObject(void) {
  return AnswerOrFail<KwDispatch*>(nullptr, [] { return ToKwDispatch(TAutomationObject::Instance()); });
}
