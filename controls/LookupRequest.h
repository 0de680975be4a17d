#pragma once
// The lookup request: a control asks the form that owns it to open the lookup window (or the date
// shortcut) for the control named in LParam, as the F2 key in that control would.

#include "Messages.h"

class TComponent;
class TWinControl;

constexpr uint32_t WM_F2LOOKUP = WM_USER + 10;

// Sends WM_F2LOOKUP (wParam 0, lParam the control) at once to the window of `owner`; nothing
// when the owner is not a control.
void SendLookupRequest(TComponent* owner, TWinControl* control);
// Gives `control` the focus when it can take it now (its form shown); answers whether it has the
// focus afterwards. A handler of the move may free the control: ask a weak reference after it.
bool FocusIfPossible(TWinControl* control);
// Gives `control` the focus when it can take it and, when it has the focus then, sends the lookup
// request for it to its owner's window. Answers whether the request was sent.
bool RequestLookupFor(TWinControl* control);
