// The C entry of the program's server library: the controller object's table over
// TSvrController. Nothing unwinds through the C boundary.
#include "ZELR07S.h"

#include <new>

#include "AbiBridge.h"
#include "TSvrController.h"

namespace {

// Base must stay the first member, because Self converts the pointer handed to C back into the
// whole object.
struct TSvrObject {
  KwSvrController Base;
  TSvrController Controller;
};

TSvrObject* Self(KwSvrController* self) { return reinterpret_cast<TSvrObject*>(self); }

void Destroy(KwSvrController* self) { delete Self(self); }

uint32_t Version(KwSvrController*) { return 1; }

// A null result pointer is ignored. A failed conversion writes null, so no exception crosses into
// C.
void Message(KwSvrController* self, KwWideString* result) {
  if (!result) return;
  try {
    *result = ToKwWideString(Self(self)->Controller.Message());
  } catch (...) {
    *result = nullptr;
  }
}

// A null argument array fails without touching the controller.
int32_t Execute(KwSvrController* self, const KwVariant* args) {
  if (!args) return -1;
  try {
    return Self(self)->Controller.Execute(FromKwVariant(*args)) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

const KwSvrControllerVtbl Table = {Destroy, Version, Message, Execute};

}  // namespace

extern "C" ZELR07S_API KwSvrController* GetSvrController(void) {
  // The nothrow allocation makes a failed allocation return null to the C caller instead of
  // throwing.
  TSvrObject* object = new (std::nothrow) TSvrObject{{&Table}, {}};
  return object ? &object->Base : nullptr;
}
