#ifndef KW_CONTROLLER_H
#define KW_CONTROLLER_H
/*
 * The report controller as a host sees it, and the entries a report plug-in exports.
 *
 * A host loads the plug-in, calls its GetController entry and drives the report only through the
 * controller: it writes HostObject and OnControllerEvent, calls the 18 operations of the table by
 * position, reads ResultKind and ResultValue after the form is gone, and finally destroys the
 * controller. Everything happens on the host's user-interface thread.
 */

#include "kw_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KwController KwController;
typedef uintptr_t KwWindowHandle;

/* Event codes passed to OnControllerEvent. */
enum {
  ce_FormCreated = 256, /* Initialize has just created the form (before the form is initialised) */
  ce_FormShow = 272,
  ce_FormHide = 288,
  ce_FormDestroy = 304, /* ResultKind and ResultValue are filled already */
  ce_Custom = 320
};

/* Values of ResultKind. */
enum { KW_RESULT_NONE = 0, KW_RESULT_SUBMITTED = 1, KW_RESULT_CANCELLED = 2 };

/* The host's event receiver: called as Code(Context, event code, controller) when Code is set. */
typedef void (*KwControllerEventProc)(void* context, int32_t eventCode, KwController* controller);
typedef struct KwControllerEvent {
  KwControllerEventProc Code;
  void* Context;
} KwControllerEvent;

/*
 * The 18 operations, in slot order. Each takes the controller first. Results of string or variant
 * kind are written into a result the caller passes: a wide-string result must hold NULL or a string
 * the caller owns, a variant result an initialised variant; the operation frees the old value
 * before storing the new one, and the caller owns and frees what it gets back. Parameters passed as
 * KwVariant* stay the caller's. A `sender` is the form that raised the notification, opaque to
 * hosts. GetFormVisible answers a 16-bit Boolean (0 or -1), IsFormFreed an 8-bit one (0 or 1).
 * Without a form the operations answer neutral values: an empty text, false, 0, -1 from
 * GetFormInfo (info untouched) and the integer 2 (cancel) from ShowFormModal.
 */
typedef struct KwControllerVtbl {
  /*  0 */ void (*GetVersionText)(KwController* self, KwWideString* result);
  /*  1 */ KwBool16 (*GetFormVisible)(KwController* self);
  /*  2 */ void (*SetFormVisible)(KwController* self, KwBool16 value);
  /*  3 */ KwWindowHandle (*GetFormHandle)(KwController* self);
  /*  4 */ int32_t (*Initialize)(KwController* self, KwVariant* params);
  /*  5 */ int32_t (*ExecuteCommand)(KwController* self, KwVariant* params);
  /*  6 */ int32_t (*NotifyForm)(KwController* self, int32_t kind, int32_t unused, KwVariant* value);
  /*  7 */ void (*ShowFormModal)(KwController* self, KwVariant* result);
  /*  8 */ void (*FreeForm)(KwController* self);
  /*  9 */ int32_t (*GetFormInfo)(KwController* self, KwVariant* info);
  /* 10 */ uint8_t (*IsFormFreed)(KwController* self);
  /* 11 */ void (*DoFormCreated)(KwController* self);
  /* 12 */ void (*DoFormShow)(KwController* self, void* sender);
  /* 13 */ void (*DoFormHide)(KwController* self, void* sender);
  /* 14 */ void (*DoFormDestroy)(KwController* self, void* sender);
  /* 15 */ void (*DoCustomEvent)(KwController* self);
  /* 16 */ void (*FireEvent)(KwController* self, int32_t eventCode);
  /* 17 */ void (*NoOperation)(KwController* self);
} KwControllerVtbl;

/*
 * The table a controller's vtbl points into: the destructor sits immediately before slot 0, so a
 * controller's vtbl points at `Slots` and the destructor is the entry just before it.
 * Destroy frees the form first when there still is one, then HostObject, ResultValue and the
 * controller itself.
 */
typedef struct KwControllerTable {
  void (*Destroy)(KwController* self);
  KwControllerVtbl Slots;
} KwControllerTable;

/* The controller's fields, shared with the host, in this order. A new controller has them all
 * zero. HostObject and ResultValue are owned by the controller and cleared when it is destroyed:
 * the host stores its object with KwVariantSetDispatch (which adds a reference). */
struct KwController {
  const KwControllerVtbl* vtbl;
  KwVariant HostObject;
  int32_t ResultKind;
  KwVariant ResultValue;
  KwControllerEvent OnControllerEvent;
};

static inline const KwControllerTable* KwControllerTableOf(const KwController* controller) {
  return (const KwControllerTable*)(const void*)((const char*)controller->vtbl - offsetof(KwControllerTable, Slots));
}

/* Destroys a controller through the entry before slot 0. */
static inline void KwControllerDestroy(KwController* controller) {
  if (controller) KwControllerTableOf(controller)->Destroy(controller);
}

/* ---- entries a plug-in exports (C linkage, looked up by these names) -------------------------- */

#define KW_ENTRY_GET_CONTROLLER "GetController"
#define KW_ENTRY_LAST_ERROR "GetLastErrorText"
#define KW_ENTRY_AUTOMATION "GetAutomationObject"

/* A new controller, owned by the caller; NULL when the plug-in could not make one, the reason being
 * available from the last-error entry. */
typedef KwController* (*KwGetControllerProc)(void);
/* Stores a new wide string with the text of the plug-in's last failure on this thread (NULL when
 * there was none); `result` must hold NULL or a string the caller owns, which is freed first. */
typedef void (*KwGetLastErrorProc)(KwWideString* result);
/* The plug-in's automation object, with a new reference the caller releases. It finds controls by
 * name path, reads and sets their properties, focuses, types, presses keys, clicks, chooses items,
 * processes posted messages and runs the modal driver the host registers. Its members are listed
 * in kw_automation.h. */
typedef KwDispatch* (*KwGetAutomationProc)(void);

/* The same entries as functions, for a host that links a plug-in directly instead of loading it.
 * A plug-in exports these three names and nothing else. */
KW_API KwController* GetController(void);
KW_API void GetLastErrorText(KwWideString* result);
KW_API KwDispatch* GetAutomationObject(void);

/* ---- layout checks (64-bit) ------------------------------------------------------------------ */
KW_STATIC_ASSERT(sizeof(KwControllerVtbl) == 18 * sizeof(void (*)(void)), "the table has 18 slots");
KW_STATIC_ASSERT(offsetof(KwControllerVtbl, NoOperation) == 17 * sizeof(void (*)(void)), "NoOperation is slot 17");
KW_STATIC_ASSERT(offsetof(KwControllerTable, Slots) == sizeof(void (*)(void)),
                 "the destructor is the entry just before slot 0");
KW_STATIC_ASSERT(sizeof(KwControllerEvent) == 2 * sizeof(void*), "an event receiver is code and context");
KW_STATIC_ASSERT(offsetof(KwController, HostObject) == 8, "HostObject follows the table pointer");
KW_STATIC_ASSERT(offsetof(KwController, ResultKind) == 32, "ResultKind follows HostObject");
KW_STATIC_ASSERT(offsetof(KwController, ResultValue) == 40, "ResultValue follows ResultKind, 8-aligned");
KW_STATIC_ASSERT(offsetof(KwController, OnControllerEvent) == 64, "OnControllerEvent comes last");
KW_STATIC_ASSERT(sizeof(KwController) == 80, "the host-visible part of a controller is 80 bytes");

#ifdef __cplusplus
}
#endif

#endif
