#pragma once
// The keyboard focus of one top-level form. Moving the focus fires OnExit on the old control and
// its parents that do not contain the new one (innermost first), then OnEnter from the outermost
// new parent down to the control, and finally tells the form (CM_FOCUSCHANGED) and the
// listeners. The focus position walks along with the events, so a handler that moves the focus
// elsewhere starts from where the first move got to, and the rest of the first move is dropped.
// (The form records its new ActiveControl before the events, so OnExit already sees it.)

#include <functional>
#include <vector>

#include "UiTypes.h"

class TForm;
class TWinControl;
class TControl;

class FocusManager {
 public:
  using Listener = std::function<void(TWinControl* oldFocus, TWinControl* newFocus, TFocusReason reason)>;

  explicit FocusManager(TForm& form) : FForm(form) {}

  TWinControl* FocusedControl() const { return FFocused; }
  // The form itself while no control has the focus.
  TWinControl* Position() const;
  // Moves the focus (nullptr: to the form itself); answers whether `control` has it afterwards.
  // A control outside the form, or one that a handler of the move frees or takes out of reach,
  // does not get it: the move stops where it got to.
  bool SetFocusedControl(TWinControl* control, TFocusReason reason);
  // A control (or a parent of it) goes away: the focus leaves it without events.
  void ControlRemoved(const TControl* control);

  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  TForm& FForm;
  TWinControl* FFocused = nullptr;
  unsigned FGeneration = 0;
  std::vector<std::pair<int, Listener>> FListeners;
  int FNextListener = 1;
};
