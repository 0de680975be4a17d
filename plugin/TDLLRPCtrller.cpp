/*
 * Implements the report controller. Its table is the base table with Destroy, slots 0 to 10 and
 * the show, hide and destroy notifications replaced. Initialize creates the form on its first
 * call, chains the form's OnShow, OnHide and OnDestroy to the controller's slots, then passes the
 * host's parameters to the form. Each slot wraps its work in RunOrRecord or AnswerOrFail, the
 * latter given the value to answer on failure. The form is held through a weak reference, and
 * DoFormDestroy copies its result into ResultKind and ResultValue before clearing that reference.
 */
#include "TDLLRPCtrller.h"

#include "AbiBridge.h"
#include "PluginError.h"
#include "SystemInfo.h"
#include "TfrmBaseGene.h"

namespace {

// The full path of this library's file as the suite names it, which the form derives its program
// ID from: the "lib" that Linux puts before a library's name is not part of it
// ("/opt/kwt/libZELR07C.so" is told as "/opt/kwt/ZELR07C.so").
std::string LibraryFileName() {
  // The address of a static inside this library is what ModuleFileName looks up.
  static const char marker = 0;
  std::string path = ModuleFileName(&marker);
  // With no '/', rfind gives npos, and adding 1 wraps to 0, so the name starts at the beginning.
  size_t name = path.rfind('/') + 1;
  // The size check keeps a name that is exactly "lib": "/x/lib" stays as it is.
  if (path.compare(name, 3, "lib") == 0 && path.size() > name + 3) path.erase(name, 3);
  return path;
}

void StoreWide(KwWideString* result, const std::string& text) {
  if (!result) return;
  // The new string is made before the old one is freed. A null result pointer is ignored.
  KwWideString value = ToKwWideString(text);
  KwWideStringFree(*result);
  *result = value;
}

void StoreVariant(KwVariant* result, const Variant& value) {
  if (result) ToKwVariant(value, *result);
}

}  // namespace

TDLLRPCtrller::TDLLRPCtrller() : TDLLBaseController(Table()) {}

TDLLRPCtrller::~TDLLRPCtrller() = default;

const KwControllerTable& TDLLRPCtrller::Table() {
  static const KwControllerTable table = [] {
    // The controller's entries are written over a copy of the base table. Entries not set here,
    // such as DoFormCreated, DoCustomEvent and FireEvent, keep the base's.
    KwControllerTable t = BaseTable();
    t.Destroy = Destroy;
    KwControllerVtbl& s = t.Slots;
    s.GetVersionText = GetVersionText;
    s.GetFormVisible = GetFormVisible;
    s.SetFormVisible = SetFormVisible;
    s.GetFormHandle = GetFormHandle;
    s.Initialize = Initialize;
    s.ExecuteCommand = ExecuteCommand;
    s.NotifyForm = NotifyForm;
    s.ShowFormModal = ShowFormModal;
    s.FreeForm = FreeFormSlot;
    s.GetFormInfo = GetFormInfo;
    s.IsFormFreed = IsFormFreed;
    s.DoFormShow = DoFormShow;
    s.DoFormHide = DoFormHide;
    s.DoFormDestroy = DoFormDestroy;
    return t;
  }();
  return table;
}

const TControllerClass& TDLLRPCtrller::Class() {
  static const TControllerClass info{"TDLLRPCtrller", []() -> TDLLBaseController* { return new TDLLRPCtrller; }};
  return info;
}

TfrmBaseGene* TDLLRPCtrller::Form() const { return FForm.Get(); }

void TDLLRPCtrller::Destroy(KwController* self) {
  TDLLRPCtrller* controller = Of(self);
  // The form is freed first, so its OnDestroy chain reaches DoFormDestroy while the controller
  // still exists. FreeForm calls through vtbl, which here reaches FreeFormSlot.
  if (controller->Form()) RunOrRecord([&] { controller->FreeForm(); });
  delete controller;
}

// ---- slots 0 to 10 ----

void TDLLRPCtrller::GetVersionText(KwController* self, KwWideString* result) {
  RunOrRecord([&] {
    TfrmBaseGene* form = Of(self)->Form();
    StoreWide(result, form ? form->VersionText : std::string());
  });
}

KwBool16 TDLLRPCtrller::GetFormVisible(KwController* self) {
  return AnswerOrFail(KW_FALSE, [&] {
    TfrmBaseGene* form = Of(self)->Form();
    return form && form->GetVisible() ? KW_TRUE : KW_FALSE;
  });
}

void TDLLRPCtrller::SetFormVisible(KwController* self, KwBool16 value) {
  RunOrRecord([&] {
    TfrmBaseGene* form = Of(self)->Form();
    if (!form) return;
    // The weak reference notices when showing the form destroys it; in that case the form is
    // neither restored nor brought to front.
    TWeakRef<TfrmBaseGene> shown(form);
    form->SetVisible(value != KW_FALSE);
    if (value == KW_FALSE || !shown) return;
    if (form->GetWindowState() == wsMinimized) form->SetWindowState(wsNormal);
    form->BringToFront();
  });
}

KwWindowHandle TDLLRPCtrller::GetFormHandle(KwController* self) {
  return AnswerOrFail<KwWindowHandle>(0, [&]() -> KwWindowHandle {
    TfrmBaseGene* form = Of(self)->Form();
    return form ? form->Handle() : 0;
  });
}

int32_t TDLLRPCtrller::Initialize(KwController* self, KwVariant* params) {
  return AnswerOrFail(-1, [&] {
    TDLLRPCtrller* controller = Of(self);
    // Missing parameters give an empty Variant.
    Variant values = params ? FromKwVariant(*params) : Variant();
    // A form is created and chained only when none exists. A repeated call reinitialises the same
    // form, and a call after the form has gone creates a new one.
    if (!controller->Form()) {
      controller->CreateForm();
      controller->ChainForm();
    }
    TfrmBaseGene* form = controller->Form();
    return form && form->Initialize(values) ? 0 : -1;
  });
}

int32_t TDLLRPCtrller::ExecuteCommand(KwController* self, KwVariant* params) {
  return AnswerOrFail(-1, [&] { return Of(self)->ForwardCommand(params, true) ? 0 : -1; });
}

int32_t TDLLRPCtrller::NotifyForm(KwController* self, int32_t kind, int32_t, KwVariant* value) {
  // Only notification kinds 5 and 9 are forwarded; any other kind answers -1 without touching the
  // form.
  if (kind != 5 && kind != 9) return -1;
  return AnswerOrFail(-1, [&] { return Of(self)->ForwardCommand(value, false) ? 0 : -1; });
}

void TDLLRPCtrller::ShowFormModal(KwController* self, KwVariant* result) {
  RunOrRecord([&] {
    TfrmBaseGene* form = Of(self)->Form();
    // With no form, the result is mrCancel.
    int modalResult = mrCancel;
    if (form) {
      // A failing modal loop answers the cancel result; the reason is the last error.
      try {
        modalResult = form->ShowModal();
      } catch (...) {
        StoreVariant(result, Variant(int32_t{mrCancel}));
        throw;
      }
    }
    StoreVariant(result, Variant(int32_t{modalResult}));
  });
}

void TDLLRPCtrller::FreeFormSlot(KwController* self) {
  RunOrRecord([&] {
    TfrmBaseGene* form = Of(self)->Form();
    // A form already being destroyed is not freed a second time. Freeing fires OnDestroy, which
    // reaches DoFormDestroy and clears FForm.
    if (form && !form->InState(csDestroying)) form->Free();
  });
}

int32_t TDLLRPCtrller::GetFormInfo(KwController* self, KwVariant* info) {
  return AnswerOrFail(-1, [&] {
    TfrmBaseGene* form = Of(self)->Form();
    if (!form || !info) return -1;
    // The array holds UserID, CompanyID, ProgramID and ProgramTitle, in that order.
    Variant answer = Variant::ArrayOf({form->UserID, form->CompanyID, form->ProgramID, form->ProgramTitle});
    ToKwVariant(answer, *info);
    return 0;
  });
}

// Answers 1 when there is no form, whether it was never created or has gone.
uint8_t TDLLRPCtrller::IsFormFreed(KwController* self) { return Of(self)->Form() ? 0 : 1; }

// ---- chained notifications ----

void TDLLRPCtrller::DoFormShow(KwController* self, void* sender) {
  // The form's own handler runs before the host is told of the event.
  RunOrRecord([&] { Of(self)->FSavedShow(static_cast<TObject*>(sender)); });
  Of(self)->FireEvent(ce_FormShow);
}

void TDLLRPCtrller::DoFormHide(KwController* self, void* sender) {
  RunOrRecord([&] { Of(self)->FSavedHide(static_cast<TObject*>(sender)); });
  Of(self)->FireEvent(ce_FormHide);
}

void TDLLRPCtrller::DoFormDestroy(KwController* self, void* sender) {
  TDLLRPCtrller* controller = Of(self);
  // The result is copied before the form's own OnDestroy handler runs, then the host gets the
  // event.
  if (TfrmBaseGene* form = controller->Form()) {
    RunOrRecord([&] {
      controller->ResultKind = form->ResultKind;
      ToKwVariant(form->ResultValue, controller->ResultValue);
    });
    RunOrRecord([&] { controller->FSavedDestroy(static_cast<TObject*>(sender)); });
    controller->FireEvent(ce_FormDestroy);
  }
  // FForm is cleared in every case, so Form() answers null and IsFormFreed answers 1 from here on.
  controller->FForm = {};
}

// ---- helpers ----

void TDLLRPCtrller::CreateForm() {
  if (!frmBaseGeneClass) throw NotAssignedError("frmBaseGeneClass");
  TComponent* created = frmBaseGeneClass->Create(nullptr);
  auto* form = dynamic_cast<TfrmBaseGene*>(created);
  if (!form) {
    // The created object is freed before the throw, so it is not left behind.
    created->FreeQuietly();
    throw EPluginError("KWT DLL Internal Error :\r" + frmBaseGeneClass->Name() + " is no report form class");
  }
  FForm = form;
  // The module file name and the host object are set before DoFormCreated, so the created event
  // sees them. vtbl lets a derived table's entry answer.
  form->SetModuleFileName(LibraryFileName());
  form->HostObject = FromKwVariant(HostObject);
  vtbl->DoFormCreated(this);
}

// Once per form: the form's own handlers are kept and the controller's take their place.
void TDLLRPCtrller::ChainForm() {
  TfrmBaseGene* form = Form();
  if (!form) return;
  FSavedShow = form->OnShow;
  FSavedHide = form->OnHide;
  FSavedDestroy = form->OnDestroy;
  // The handlers call through vtbl rather than the static functions, so the table's current
  // entries answer.
  form->OnShow = TNotifyEvent([this](TObject* sender) { vtbl->DoFormShow(this, sender); }, this, "DoFormShow");
  form->OnHide = TNotifyEvent([this](TObject* sender) { vtbl->DoFormHide(this, sender); }, this, "DoFormHide");
  form->OnDestroy =
      TNotifyEvent([this](TObject* sender) { vtbl->DoFormDestroy(this, sender); }, this, "DoFormDestroy");
}

// The form's command entry takes [from ExecuteCommand, command] and acts on the command: element
// 1 of the host's array for ExecuteCommand, the value itself for NotifyForm.
// False when there is nothing to forward: no form, no value, or for ExecuteCommand no array.
bool TDLLRPCtrller::ForwardCommand(const KwVariant* value, bool fromCommand) {
  TfrmBaseGene* form = Form();
  if (!form || !value) return false;
  Variant received = FromKwVariant(*value);
  if (!fromCommand) {
    form->ExecuteHostCommand(received);
    return true;
  }
  // A non-array value answers false, which ExecuteCommand reports as -1.
  if (!received.IsArray()) return false;
  Variant command = received.At(1);
  form->ExecuteHostCommand(command);
  return true;
}
