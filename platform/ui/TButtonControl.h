#pragma once
// The base of push buttons, check boxes and radio buttons: a checked state that subclasses keep,
// and a switch that keeps state changes made in code from firing OnClick.

#include "TWinControl.h"

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner) : TWinControl(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool) {}
  // While set, checking the control in code does not fire OnClick.
  bool GetClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool disabled) { FClicksDisabled = disabled; }

 private:
  bool FClicksDisabled = false;
};
