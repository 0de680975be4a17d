#pragma once
// A push button. A click sets the parent form's ModalResult to the button's own (which ends a
// modal form when not mrNone) and fires OnClick. Enter clicks the default button, or the focused
// button; Esc clicks the cancel button; the space bar and the caption's accelerator click it too.

#include "ControlTypes.h"
#include "TButtonControl.h"

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetDefault() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  void Click() override;

 protected:
  bool DialogKey(uint16_t key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void DefaultHandler(TMessage& message) override;

 private:
  // Enter is ours: we have the focus, or we are the default and no other button has it.
  bool TakesEnter() const;

  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};
