#pragma once
// A radio button. Checking it (in code or by the user's click, which is what Click() is) unchecks
// the other radio buttons of the same parent, makes it a tab stop and fires OnClick unless clicks
// are disabled; unchecking fires nothing.

#include "ControlTypes.h"
#include "TButtonControl.h"

class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool checked) override;
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment) { FAlignment = alignment; }

  void Click() override;

 protected:
  void DefaultHandler(TMessage& message) override;
  void InitializeHandle() override;
  // A radio button checked in the native window unchecks nothing here: the native window of each
  // sibling reads back its own state.
  void FinalizeHandle() override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};
