/* A host-side client written in plain C: builds an array, calls an automation object with
 * by-reference arguments, hands it an object of its own, reads an error, and frees everything.
 * Exits 0 when every check holds; each failed check is printed. */

#include <stdio.h>
#include <string.h>
#include <uchar.h>

#include "kw_controller.h"

/* Declared here rather than in a header; the object it returns is called below with Sum, Swap,
   Relay and Fail. */
KwDispatch* KwTestObjectCreate(void);

static int failures = 0;

/* Counts the failure and carries on, so one run reports every failed check, and main's exit status
   comes from failures. */
#define CHECK(condition)                                           \
  do {                                                             \
    if (!(condition)) {                                            \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                  \
    }                                                              \
  } while (0)

/* ---- an object implemented in C: Twice(x) doubles the integer x in place ---- */

typedef struct Doubler {
  KwDispatch base;
  /* Starts at 1 for main; freed is set when the count reaches zero, since the struct lives on
     main's stack and is never freed. */
  uint32_t refs;
  int* freed;
} Doubler;

static uint32_t DoublerAddRef(KwDispatch* self) { return ++((Doubler*)self)->refs; }

static uint32_t DoublerRelease(KwDispatch* self) {
  Doubler* doubler = (Doubler*)self;
  uint32_t refs = --doubler->refs;
  if (refs == 0) *doubler->freed = 1;
  return refs;
}

static int32_t DoublerInvoke(KwDispatch* self, const char* name, int32_t kind, KwVariant* args, int32_t argCount,
                             KwVariant* result, KwWideString* errorText) {
  (void)self;
  (void)kind;
  (void)result;
  /* Anything but Twice with one argument fails, and the error text is written only when the caller
     passed somewhere to put it. */
  if (strcmp(name, "Twice") != 0 || argCount != 1) {
    if (errorText) *errorText = KwWideStringFromUtf8("Unknown name", 12);
    return -1;
  }
  /* The argument may arrive by reference or by value; either way the integer reached is doubled,
     and a non-integer fails without text. */
  KwVariant* target = args[0].vt == (KW_VT_BYREF | KW_VT_VARIANT) ? args[0].ref : &args[0];
  if (target->vt != KW_VT_INTEGER) return -1;
  target->i32 *= 2;
  return 0;
}

static const KwDispatchVtbl doublerVtbl = {DoublerAddRef, DoublerRelease, DoublerInvoke};

/* ---- helpers ---- */

static void SetWide(KwVariant* value, const char16_t* text) {
  /* Counts units up to the terminating 0. */
  uint32_t count = 0;
  while (text[count]) ++count;
  /* The old value is cleared first, so reusing a variant does not leak its string or array. */
  KwVariantClear(value);
  value->vt = KW_VT_OLESTR;
  value->wide = KwWideStringAlloc((const KwWideChar*)text, count);
}

static int WideEquals(const KwVariant* value, const char16_t* text) {
  uint32_t count = 0;
  while (text[count]) ++count;
  return value->vt == KW_VT_OLESTR && KwWideStringLength(value->wide) == count &&
         memcmp(value->wide, text, count * sizeof(KwWideChar)) == 0;
}

static void SetInteger(KwVariant* value, int32_t number) {
  KwVariantClear(value);
  value->vt = KW_VT_INTEGER;
  value->i32 = number;
}

/* A 2-D array [1..2, 0..2] of 1..6, whose last cell holds a nested array {10, "text"} instead. */
static KwArray* BuildGrid(void) {
  /* Bounds are {count, low}: two rows from 1 and three columns from 0. */
  KwArrayBound bounds[2] = {{2, 1}, {3, 0}};
  KwArray* grid = KwArrayCreate(2, bounds);
  int32_t number = 1;
  /* j outer and i inner lays out 1..6 in storage order, first index fastest; (2,2) gets 6 and is
     then replaced. */
  for (int32_t j = 0; j <= 2; ++j)
    for (int32_t i = 1; i <= 2; ++i) {
      int32_t at[2] = {i, j};
      SetInteger(KwArrayElement(grid, at), number++);
    }
  KwArrayBound innerBound = {2, 0};
  KwArray* inner = KwArrayCreate(1, &innerBound);
  int32_t first = 0, second = 1;
  SetInteger(KwArrayElement(inner, &first), 10);
  SetWide(KwArrayElement(inner, &second), u"组合单");
  int32_t last[2] = {2, 2};
  KwVariant* cell = KwArrayElement(grid, last);
  /* The integer in the last cell is cleared before the nested array is stored there. */
  KwVariantClear(cell);
  cell->vt = KW_VT_ARRAY | KW_VT_VARIANT;
  cell->array = inner;
  return grid;
}

static int32_t Call(KwDispatch* object, const char* name, KwVariant* args, int32_t argCount, KwVariant* result,
                    KwWideString* errorText) {
  return object->vtbl->Invoke(object, name, KW_INVOKE_METHOD, args, argCount, result, errorText);
}

/* ---- a controller laid out as a plug-in lays it out: the destructor just before slot 0 ---- */

static int destroyed = 0;
static int32_t lastEvent = 0;
static void* lastContext = NULL;

static void FireEvent(KwController* self, int32_t eventCode) {
  /* The callback is optional; a null Code means nobody listens. */
  if (self->OnControllerEvent.Code) self->OnControllerEvent.Code(self->OnControllerEvent.Context, eventCode, self);
}

static void GetVersionText(KwController* self, KwWideString* result) {
  (void)self;
  /* Any string the caller passed in is freed before it is replaced, so a non-null *result is not
     leaked. */
  KwWideStringFree(*result);
  *result = KwWideStringFromUtf8("890607", 6);
}

static void DestroyController(KwController* self) {
  KwVariantClear(&self->HostObject);
  KwVariantClear(&self->ResultValue);
  destroyed = 1;
}

static const KwControllerTable controllerTable = {
    DestroyController, {GetVersionText, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                        NULL, NULL, NULL, FireEvent, NULL}};

static void Receiver(void* context, int32_t eventCode, KwController* controller) {
  (void)controller;
  lastContext = context;
  lastEvent = eventCode;
}

static void CheckController(KwDispatch* hostObject) {
  KwController controller;
  memset(&controller, 0, sizeof controller);
  /* vtbl points at Slots, not at the whole table, so the destructor sits just before slot 0 as the
     section heading describes, and KwControllerDestroy reaches DestroyController there. */
  controller.vtbl = &controllerTable.Slots;
  /* Storing the host object adds a reference to it, and DestroyController drops that reference by
     clearing the variant. */
  KwVariantSetDispatch(&controller.HostObject, hostObject);
  controller.OnControllerEvent.Code = Receiver;
  controller.OnControllerEvent.Context = &controller;

  KwWideString version = NULL;
  controller.vtbl->GetVersionText(&controller, &version);
  CHECK(KwWideStringLength(version) == 6 && version[0] == '8');
  KwWideStringFree(version);
  controller.vtbl->FireEvent(&controller, ce_FormDestroy);
  /* The event code must arrive as 304, and the context handed back must be the one stored with the
     callback. */
  CHECK(lastEvent == 304 && lastContext == &controller);
  KwControllerDestroy(&controller);
  CHECK(destroyed && controller.HostObject.vt == KW_VT_EMPTY);
}

int main(void) {
  KwDispatch* object = KwTestObjectCreate();
  CHECK(object != NULL);
  if (!object) return 1;
  KwVariant result;
  KwVariantInit(&result);

  /* An array by value: 1 + 2 + 3 + 4 + 5 + 10 (the sixth cell is the nested array). */
  KwVariant grid;
  KwVariantInit(&grid);
  grid.vt = KW_VT_ARRAY | KW_VT_VARIANT;
  grid.array = BuildGrid();
  CHECK(Call(object, "Sum", &grid, 1, &result, NULL) == 0);
  CHECK(result.vt == KW_VT_DOUBLE && result.f64 == 25.0);
  /* The grid went by value and must come back with its tag and bounds unchanged. */
  CHECK(grid.vt == (KW_VT_ARRAY | KW_VT_VARIANT) && grid.array->bounds[0].low == 1 && grid.array->bounds[1].count == 3);

  /* By reference: the first argument points at a variant of ours, the second is changed in place. */
  KwVariant mine;
  KwVariantInit(&mine);
  SetWide(&mine, u"左");
  KwVariant swapArgs[2];
  KwVariantInit(&swapArgs[0]);
  KwVariantInit(&swapArgs[1]);
  swapArgs[0].vt = KW_VT_BYREF | KW_VT_VARIANT;
  swapArgs[0].ref = &mine;
  SetInteger(&swapArgs[1], 7);
  /* Swap exchanges the two: mine, reached through the reference, becomes 7, the second argument
     takes the text, and the result stays empty. */
  CHECK(Call(object, "Swap", swapArgs, 2, &result, NULL) == 0);
  CHECK(mine.vt == KW_VT_INTEGER && mine.i32 == 7);
  CHECK(swapArgs[0].vt == (KW_VT_BYREF | KW_VT_VARIANT) && swapArgs[0].ref == &mine);
  CHECK(WideEquals(&swapArgs[1], u"左"));
  CHECK(result.vt == KW_VT_EMPTY);

  /* An object of ours, called back with an argument by reference that returns to us. */
  int freed = 0;
  Doubler doubler = {{&doublerVtbl}, 1, &freed};
  KwVariant relayArgs[2];
  KwVariantInit(&relayArgs[0]);
  KwVariantInit(&relayArgs[1]);
  /* Setting the object into the variant adds a reference (1→2), which is dropped when relayArgs[0]
     is cleared at the end. */
  KwVariantSetDispatch(&relayArgs[0], &doubler.base);
  CHECK(doubler.refs == 2);
  SetInteger(&relayArgs[1], 21);
  /* Relay calls back into the doubler with the second argument: 21 comes back as 42, both as the
     result and in the argument itself. */
  CHECK(Call(object, "Relay", relayArgs, 2, &result, NULL) == 0);
  CHECK(result.vt == KW_VT_INTEGER && result.i32 == 42);
  CHECK(relayArgs[1].vt == KW_VT_INTEGER && relayArgs[1].i32 == 42);
  CHECK(relayArgs[0].vt == KW_VT_DISPATCH && relayArgs[0].dispatch == &doubler.base);

  /* A failure comes back as text. */
  KwWideString error = NULL;
  CHECK(Call(object, "Fail", NULL, 0, &result, &error) == -1);
  /* The wide error text is turned into UTF-8 for strcmp, then both the copy and the original are
     freed. */
  char* text = KwWideStringToUtf8(error);
  CHECK(text && strcmp(text, "单据不存在") == 0);
  KwAnsiStringFree(text);
  KwWideStringFree(error);

  CheckController(object);

  /* Once every variant is cleared and the test object is released, only main's first reference to
     doubler remains; releasing that one must set freed. */
  KwVariantClear(&relayArgs[0]);
  KwVariantClear(&relayArgs[1]);
  KwVariantClear(&swapArgs[0]);
  KwVariantClear(&swapArgs[1]);
  KwVariantClear(&mine);
  KwVariantClear(&grid);
  KwVariantClear(&result);
  KwDispatchRelease(object);
  CHECK(doubler.refs == 1 && !freed);
  KwDispatchRelease(&doubler.base);
  CHECK(freed);

  if (failures == 0) printf("C client: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
