#pragma once
// The controller a host drives through the C interface of kw_controller.h. The object starts
// with the host-visible part (table pointer, HostObject, ResultKind, ResultValue,
// OnControllerEvent), so that a TDLLBaseController* is the KwController* the host holds. Its
// operations are the 18 slots of a C table; each class of controller has a table of its own, built
// from its base's table with its own entries in place, and the destructor sits just before slot 0.
//
// The base implements the events (slots 11 to 17); slots 0 to 10 are abstract here: calling them
// fails with the abstract-call error, reported through the last-error entry.

#include <cstdint>

#include "kw_controller.h"

class TDLLBaseController : public KwController {
 public:
  TDLLBaseController(const TDLLBaseController&) = delete;
  TDLLBaseController& operator=(const TDLLBaseController&) = delete;

  static TDLLBaseController* Of(KwController* self) { return static_cast<TDLLBaseController*>(self); }
  // The table of this class: the abstract slots 0 to 10 and the events.
  static const KwControllerTable& BaseTable();

  // Calls through the table, so that a derived class's entries answer.
  void FireEvent(int32_t eventCode) { vtbl->FireEvent(this, eventCode); }
  void FreeForm() { vtbl->FreeForm(this); }

 protected:
  // A controller whose operations are those of `table`; every field starts zero or empty.
  explicit TDLLBaseController(const KwControllerTable& table);
  // Releases HostObject and ResultValue.
  ~TDLLBaseController();

  // The entries of the base class, for derived tables to keep.
  static void Destroy(KwController* self);
  static void DoFormCreated(KwController* self);
  static void DoFormShow(KwController* self, void* sender);
  static void DoFormHide(KwController* self, void* sender);
  static void DoFormDestroy(KwController* self, void* sender);
  static void DoCustomEvent(KwController* self);
  static void FireEventSlot(KwController* self, int32_t eventCode);
  static void NoOperation(KwController* self);
};
