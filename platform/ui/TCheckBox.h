#pragma once
// A check box. Click() is the user's click: it toggles the state (unchecked, grayed when allowed,
// checked). Every change of the state, by the user or in code, fires OnClick unless clicks are
// disabled. The space bar and the caption's accelerator click it too.

#include "ControlTypes.h"
#include "TButtonControl.h"

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState state);
  bool GetChecked() const override { return FState == cbChecked; }
  void SetChecked(bool checked) override { SetState(checked ? cbChecked : cbUnchecked); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool allow) { FAllowGrayed = allow; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment) { FAlignment = alignment; }

  void Toggle();
  void Click() override;

 protected:
  void KeyPress(char32_t& key) override;
  void DefaultHandler(TMessage& message) override;
  void InitializeHandle() override;
  void FinalizeHandle() override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};
