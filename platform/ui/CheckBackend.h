#pragma once
// The part of a backend for check boxes and radio buttons: the check state (a radio button is
// only ever checked or unchecked). See Backend.h for when the calls come.

#include "ControlTypes.h"

class TButtonControl;

class CheckBackend {
 public:
  virtual ~CheckBackend() = default;

  virtual void SetState(TButtonControl&, TCheckBoxState) {}
  // The state the native window holds; false when it keeps none.
  virtual bool GetState(TButtonControl&, TCheckBoxState&) { return false; }
};
