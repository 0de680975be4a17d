/* A host written in plain C11 against sdk/include alone: loads the plug-in named on the command
 * line, registers a modal driver with the automation object, creates, initialises, drives and
 * frees controllers. Exits 0 when every check holds; each failed check is printed. */

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "kw_automation.h"
#include "kw_controller.h"

/* Count of failed CHECKs. main returns 0 only when this is still zero at the end, so a failure
   never stops the run early. */
static int failures = 0;

/* The do/while(0) wrapper lets CHECK act as one statement after an unbraced if. A failure prints
   the file, the line and the condition's source text, then execution goes on. */
#define CHECK(condition)                                                             \
  do {                                                                               \
    if (!(condition)) {                                                              \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                    \
    }                                                                                \
  } while (0)

/* Set once in main from the plug-in's automation entry. Automate and the driver's Invoke both call
   through it, so it must be set before the modal driver is registered. */
static KwDispatch* automation = NULL;

/* ---- helpers ---- */

static void SetText(KwVariant* value, const char* text) {
  /* Clearing first releases whatever the variant held before it is overwritten with a new wide
     string. */
  KwVariantClear(value);
  value->vt = KW_VT_OLESTR;
  value->wide = KwWideStringFromUtf8(text, (uint32_t)strlen(text));
}

/* Calls one automation method with zero, one or two text arguments, returns the member's status,
   and prints the member's error text when the status is non-zero. */
static int32_t Automate(const char* member, const char* first, const char* second, KwVariant* result) {
  KwVariant args[2];
  int32_t count = 0;
  /* Both slots are initialised even when unused, so the two clears at the end are valid whatever
     count ends up being. */
  KwVariantInit(&args[0]);
  KwVariantInit(&args[1]);
  /* Arguments fill from slot 0 in order. Automate("PressKey", "Tab", "Ctrl", NULL) passes two
     arguments, and a NULL first with a non-NULL second would pass second as the only argument. */
  if (first) SetText(&args[count++], first);
  if (second) SetText(&args[count++], second);
  KwWideString error = NULL;
  int32_t status = automation->vtbl->Invoke(automation, member, KW_INVOKE_METHOD, args, count, result, &error);
  if (status != 0) {
    char* text = KwWideStringToUtf8(error);
    fprintf(stderr, "%s failed: %s\n", member, text ? text : "(no text)");
    KwAnsiStringFree(text);
  }
  /* The error string is released on the success path as well as the failure path. */
  KwWideStringFree(error);
  KwVariantClear(&args[0]);
  KwVariantClear(&args[1]);
  return status;
}

/* Builds the one-dimensional variant array a host hands to Initialize. Slots 0 to 2 get "U001",
   "KWT01" and "KWTDEMO", slot 3 gets an integer tag, and any slot beyond gets empty text.
   Identity(4) stops after the integer, and Identity(5) adds one empty text. */
static KwVariant Identity(int count) {
  const char* texts[] = {"U001", "KWT01", "KWTDEMO"};
  /* The first field is the element count, so Identity(4) yields four elements. */
  KwArrayBound bound = {count, 0};
  KwVariant params;
  KwVariantInit(&params);
  params.vt = KW_VT_ARRAY | KW_VT_VARIANT;
  params.array = KwArrayCreate(1, &bound);
  for (int32_t i = 0; i < count; ++i) {
    KwVariant* element = KwArrayElement(params.array, &i);
    /* Because the loop runs to count, the i < 3 branch assumes count is at least 3. Both callers
       pass 4 or 5. */
    if (i < 3) SetText(element, texts[i]);
    else if (i == 3) element->vt = KW_VT_INTEGER;
    else SetText(element, "");
  }
  /* Returned by value. The caller owns the array inside and must KwVariantClear it, as main does
     right after each Initialize. */
  return params;
}

/* ---- the modal driver: answers every modal form with its OK button ---- */

typedef struct Driver {
  /* base comes first, so a Driver* and its KwDispatch* share an address, which the casts in the
     three vtable functions rely on. */
  KwDispatch base;
  /* Starts at 1 for main's own reference. Nothing is freed at zero because the Driver lives on
     main's stack, and main checks the count is back to 1 after unregistering. */
  uint32_t refs;
  /* Number of modal steps answered. main expects at least one after the short-identity Initialize. */
  int steps;
} Driver;

static uint32_t DriverAddRef(KwDispatch* self) { return ++((Driver*)self)->refs; }
static uint32_t DriverRelease(KwDispatch* self) { return --((Driver*)self)->refs; }

static int32_t DriverInvoke(KwDispatch* self, const char* name, int32_t kind, KwVariant* args, int32_t argCount,
                            KwVariant* result, KwWideString* errorText) {
  (void)kind;
  (void)args;
  (void)result;
  /* Only the modal-step member with exactly three arguments is answered. Anything else returns -1
     and, when the caller supplied a slot, the error text. */
  if (strcmp(name, KW_MODAL_STEP) != 0 || argCount != 3) {
    if (errorText) *errorText = KwWideStringFromUtf8("unknown member", 14);
    return -1;
  }
  /* Counted before the click, so a step whose click fails still counts. */
  ++((Driver*)self)->steps;
  /* Answers by clicking the path "@.OK" through the global automation object, and the click's
     status becomes the step's status. */
  return Automate("Click", "@.OK", NULL, NULL);
}

/* Slot order has to match KwDispatchVtbl: AddRef, Release, Invoke. */
static const KwDispatchVtbl driverVtbl = {DriverAddRef, DriverRelease, DriverInvoke};

/* ---- events ---- */

typedef struct Events {
  /* Holds at most 16 codes. OnEvent drops any later ones silently, so count never exceeds 16. */
  int32_t codes[16];
  int count;
} Events;

/* Event receiver installed on each controller. The context pointer is the Events record passed to
   NewController. */
static void OnEvent(void* context, int32_t eventCode, KwController* controller) {
  Events* events = (Events*)context;
  (void)controller;
  if (events->count < 16) events->codes[events->count++] = eventCode;
}

/* Gets a fresh controller from the plug-in's entry point and routes its events to OnEvent with the
   given record as context. A NULL controller is recorded as a failed check and returned unchanged. */
static KwController* NewController(KwGetControllerProc getController, Events* events) {
  KwController* controller = getController();
  CHECK(controller != NULL);
  if (controller) {
    controller->OnControllerEvent.Code = OnEvent;
    controller->OnControllerEvent.Context = events;
  }
  return controller;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <plug-in library>\n", argv[0]);
    return 2;
  }
  /* RTLD_NOW resolves every symbol at load, so a missing dependency fails here with dlerror text.
     RTLD_LOCAL keeps the plug-in's symbols out of global lookup. */
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  /* The POSIX way of turning an exported address into a function pointer. */
  KwGetControllerProc getController = NULL;
  KwGetAutomationProc getAutomation = NULL;
  *(void**)&getController = dlsym(library, KW_ENTRY_GET_CONTROLLER);
  *(void**)&getAutomation = dlsym(library, KW_ENTRY_AUTOMATION);
  CHECK(getController != NULL && getAutomation != NULL);
  /* Without both entry points nothing else can run, so the host exits with failure right after
     recording the check. */
  if (!getController || !getAutomation) return 1;

  automation = getAutomation();
  CHECK(automation != NULL);
  if (!automation) return 1;
  /* The braces put &driverVtbl into base's first field. refs starts at 1 and steps at 0. */
  Driver driver = {{&driverVtbl}, 1, 0};
  KwVariant driverArg;
  KwVariantInit(&driverArg);
  KwVariantSetDispatch(&driverArg, &driver.base);
  KwWideString error = NULL;
  /* Registers the driver as the one-element argument of SetModalDriver. From here on, every modal
     form the plug-in opens calls DriverInvoke. */
  CHECK(automation->vtbl->Invoke(automation, "SetModalDriver", KW_INVOKE_METHOD, &driverArg, 1, NULL, &error) == 0);
  KwVariantClear(&driverArg);

  /* A short identity array: the form shows its message, the driver answers, the form closes itself
   (whether Initialize then succeeds is the form's affair). */
  Events shortEvents = {{0}, 0};
  KwController* first = NewController(getController, &shortEvents);
  KwVariant params = Identity(4);
  first->vtbl->Initialize(first, &params);
  KwVariantClear(&params);
  /* A short array makes Initialize raise a modal message, and at least one step proves the driver
     answered it. */
  CHECK(driver.steps >= 1);
  /* Lets queued work run, so the form can close itself before the controller is destroyed. */
  CHECK(Automate("ProcessMessages", NULL, NULL, NULL) == 0);
  KwControllerDestroy(first);
  /* Only the first and last codes are fixed for this path. Events in between may vary. */
  CHECK(shortEvents.count >= 2 && shortEvents.codes[0] == ce_FormCreated &&
        shortEvents.codes[shortEvents.count - 1] == ce_FormDestroy);

  /* A full identity: show, find a control, type, cancel. */
  Events events = {{0}, 0};
  KwController* second = NewController(getController, &events);
  params = Identity(5);
  CHECK(second->vtbl->Initialize(second, &params) == 0);
  KwVariantClear(&params);
  second->vtbl->SetFormVisible(second, KW_TRUE);
  CHECK(second->vtbl->GetFormVisible(second) == KW_TRUE);
  KwVariant found;
  KwVariantInit(&found);
  /* Exists must succeed and return a boolean variant holding true. Short-circuit evaluation keeps
     the later parts from reading found when the call fails. */
  CHECK(Automate("Exists", "frmZelr07.edPrintDate", NULL, &found) == 0 && found.vt == KW_VT_BOOLEAN && found.boolean == KW_TRUE);
  /* The system-options page with the print date is the third: the report's advanced page comes first. */
  CHECK(Automate("PressKey", "Tab", "Ctrl", NULL) == 0);
  /* Pressed twice, because the page with the print date is the third. */
  CHECK(Automate("PressKey", "Tab", "Ctrl", NULL) == 0);
  CHECK(Automate("Type", "frmZelr07.edPrintDate", "20260131", NULL) == 0);
  CHECK(Automate("Click", "frmZelr07.btnCancel", NULL, NULL) == 0);
  CHECK(Automate("ProcessMessages", NULL, NULL, NULL) == 0);
  /* The Cancel click plus ProcessMessages must have freed the form. */
  CHECK(second->vtbl->IsFormFreed(second) == 1);
  /* A shown-then-cancelled form must give exactly these four events in this order. */
  CHECK(events.count == 4 && events.codes[0] == ce_FormCreated && events.codes[1] == ce_FormShow &&
        events.codes[2] == ce_FormHide && events.codes[3] == ce_FormDestroy);
  CHECK(second->ResultKind == KW_RESULT_NONE || second->ResultKind == KW_RESULT_CANCELLED);
  KwControllerDestroy(second);

  KwVariant none;
  KwVariantInit(&none);
  /* An empty variant unregisters the driver. No error slot is passed here. */
  CHECK(automation->vtbl->Invoke(automation, "SetModalDriver", KW_INVOKE_METHOD, &none, 1, NULL, NULL) == 0);
  /* Back to 1 means the plug-in released every reference it took on the driver. */
  CHECK(driver.refs == 1);
  KwDispatchRelease(automation);
  return failures == 0 ? 0 : 1;
}
