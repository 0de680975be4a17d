/*
 * Focuses a control and then sends the form that owns it the lookup message at once, checking weak
 * references because handlers run by the focus change may free the control.
 */
#include "LookupRequest.h"

#include "TForm.h"
#include "TWinControl.h"

void SendLookupRequest(TComponent* owner, TWinControl* control) {
  auto* window = dynamic_cast<TControl*>(owner);
  if (!window) return;
  window->Perform(WM_F2LOOKUP, 0, reinterpret_cast<LPARAM>(control));
}

bool FocusIfPossible(TWinControl* control) {
  if (!control || control->Focused()) return control != nullptr;
  const TForm* form = GetParentForm(control);
  if (!form || !form->GetVisible() || !control->CanFocus()) return false;
  const TWeakRef<TWinControl> target(control);
  control->SetFocus();
  return target && control->Focused();
}

bool RequestLookupFor(TWinControl* control) {
  const TWeakRef<TWinControl> target(control);
  // The weak reference is asked before control is used again, since the focus move may have
  // destroyed it.
  if (!FocusIfPossible(control) || !target) return false;
  SendLookupRequest(control->Owner(), control);
  return true;
}
