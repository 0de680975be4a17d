#pragma once
// The report controller: owns the one report form of its host, created from the registered form
// class, chained into the form's show, hide and destroy notifications, each reported to the host
// as an event; when the form goes it keeps the form's result for the host.

#include "Events.h"
#include "TWeakRef.h"
#include "TDLLBaseController.h"
#include "TControllerClass.h"
#include "TfrmBaseGene.h"

class TDLLRPCtrller : public TDLLBaseController {
 public:
  TDLLRPCtrller();

  static const KwControllerTable& Table();
  static const TControllerClass& Class();

  // The form, or nullptr when there is none (never created, or gone).
  TfrmBaseGene* Form() const;

 private:
  ~TDLLRPCtrller();
  static TDLLRPCtrller* Of(KwController* self) { return static_cast<TDLLRPCtrller*>(self); }

  void CreateForm();
  void ChainForm();
  bool ForwardCommand(const KwVariant* value, bool fromCommand);

  static void Destroy(KwController* self);
  static void GetVersionText(KwController* self, KwWideString* result);
  static KwBool16 GetFormVisible(KwController* self);
  static void SetFormVisible(KwController* self, KwBool16 value);
  static KwWindowHandle GetFormHandle(KwController* self);
  static int32_t Initialize(KwController* self, KwVariant* params);
  static int32_t ExecuteCommand(KwController* self, KwVariant* params);
  static int32_t NotifyForm(KwController* self, int32_t kind, int32_t unused, KwVariant* value);
  static void ShowFormModal(KwController* self, KwVariant* result);
  static void FreeFormSlot(KwController* self);
  static int32_t GetFormInfo(KwController* self, KwVariant* info);
  static uint8_t IsFormFreed(KwController* self);
  static void DoFormShow(KwController* self, void* sender);
  static void DoFormHide(KwController* self, void* sender);
  static void DoFormDestroy(KwController* self, void* sender);

  TWeakRef<TfrmBaseGene> FForm;
  TNotifyEvent FSavedShow;
  TNotifyEvent FSavedHide;
  TNotifyEvent FSavedDestroy;
};
