/*
 * Builds the C table that every controller class starts from, and manages the base object's life.
 * Slots 0 to 10 only record the abstract-call error and answer a neutral value. The event slots
 * turn each form notification into FireEvent, which calls through vtbl, so a derived table's entry
 * answers before the host's callback in OnControllerEvent is reached.
 */
#include "TDLLBaseController.h"

#include "PluginError.h"

namespace {

// Slots 0 to 10 of the base class: each fails as a call of an abstract operation would, and
// answers its neutral value.
void AbstractCall() { SetLastErrorText("Abstract Error"); }

void AbstractGetVersionText(KwController*, KwWideString*) { AbstractCall(); }
// The comma operator records the error and then answers the neutral value: false, 0 or -1 here,
// and 1 ("freed") for IsFormFreed.
KwBool16 AbstractGetFormVisible(KwController*) { return AbstractCall(), KW_FALSE; }
void AbstractSetFormVisible(KwController*, KwBool16) { AbstractCall(); }
KwWindowHandle AbstractGetFormHandle(KwController*) { return AbstractCall(), 0; }
int32_t AbstractInitialize(KwController*, KwVariant*) { return AbstractCall(), -1; }
int32_t AbstractExecuteCommand(KwController*, KwVariant*) { return AbstractCall(), -1; }
int32_t AbstractNotifyForm(KwController*, int32_t, int32_t, KwVariant*) { return AbstractCall(), -1; }
void AbstractShowFormModal(KwController*, KwVariant*) { AbstractCall(); }
void AbstractFreeForm(KwController*) { AbstractCall(); }
int32_t AbstractGetFormInfo(KwController*, KwVariant*) { return AbstractCall(), -1; }
uint8_t AbstractIsFormFreed(KwController*) { return AbstractCall(), 1; }

}  // namespace

// KwController{} zeroes the host-visible part, so HostObject and ResultValue start as empty
// variants and no event callback is set. The table must outlive the object, because only the
// address of its Slots is kept.
TDLLBaseController::TDLLBaseController(const KwControllerTable& table) : KwController{} {
  vtbl = &table.Slots;
}

TDLLBaseController::~TDLLBaseController() {
  // Clearing frees whatever strings, arrays or object references the host-visible variants still
  // own.
  KwVariantClear(&HostObject);
  KwVariantClear(&ResultValue);
}

const KwControllerTable& TDLLBaseController::BaseTable() {
  // The entries are positional and must follow the field order of KwControllerTable and
  // KwControllerVtbl.
  static const KwControllerTable table = {
      Destroy,
      {AbstractGetVersionText, AbstractGetFormVisible, AbstractSetFormVisible, AbstractGetFormHandle,
       AbstractInitialize, AbstractExecuteCommand, AbstractNotifyForm, AbstractShowFormModal, AbstractFreeForm,
       AbstractGetFormInfo, AbstractIsFormFreed, DoFormCreated, DoFormShow, DoFormHide, DoFormDestroy,
       DoCustomEvent, FireEventSlot, NoOperation}};
  return table;
}

void TDLLBaseController::DoFormCreated(KwController* self) { Of(self)->FireEvent(ce_FormCreated); }

void TDLLBaseController::DoFormShow(KwController* self, void*) { Of(self)->FireEvent(ce_FormShow); }

void TDLLBaseController::DoFormHide(KwController* self, void*) { Of(self)->FireEvent(ce_FormHide); }

void TDLLBaseController::DoFormDestroy(KwController* self, void*) { Of(self)->FireEvent(ce_FormDestroy); }

void TDLLBaseController::DoCustomEvent(KwController* self) { Of(self)->FireEvent(ce_Custom); }

void TDLLBaseController::FireEventSlot(KwController* self, int32_t eventCode) {
  const KwControllerEvent& receiver = self->OnControllerEvent;
  // With no callback registered, the event is dropped.
  if (receiver.Code) receiver.Code(receiver.Context, eventCode, self);
}

void TDLLBaseController::NoOperation(KwController*) {}

// A base controller owns no form, so destroying it only releases its fields.
void TDLLBaseController::Destroy(KwController* self) { delete Of(self); }
