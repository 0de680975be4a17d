#pragma once
// The base of the plug-in's small dialogs: a fixed-size window with key preview that takes its
// caption from the form that owns it, shows its texts in the user's script, moves on with Enter
// (except inside a memo or a grid) and hands the lookup keys F2, F3 and F4 — pressed, or sent as
// lookup requests naming a control — to overridable operations.

#include <cstdint>

#include "TKWForm.h"
#include "TMessage.h"

// The lookup requests for F3 and F4 follow the F2 request (WM_USER + 10).
constexpr uint32_t WM_F3LOOKUP = 0x0400 + 11;
constexpr uint32_t WM_F4LOOKUP = 0x0400 + 12;

class TfrmKWDialog : public TKWForm {
 public:
  explicit TfrmKWDialog(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // The lookup keys, for the focused control or the control a request names; nothing here.
  virtual void LookupF2(TControl* control);
  virtual void LookupF3(TControl* control);
  virtual void LookupF4(TControl* control);

  void FormCreate(TObject* sender);
  void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void FormKeyPress(TObject* sender, char32_t& key);

 protected:
  void WMF2Lookup(TMessage& message);
  void WMF3Lookup(TMessage& message);
  void WMF4Lookup(TMessage& message);
};
