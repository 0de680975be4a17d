/*
 * Implements the check box's state handling. The state lives in FState and is pushed to the native
 * window whenever one exists. When the window goes away, the state is read back from it, so the
 * value survives handle recreation. Every real change of state goes through SetState, and SetState
 * fires the inherited click event.
 */
#include "TCheckBox.h"

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
// Runs StaticClass during static initialisation so the class is registered before any description
// is read.
[[maybe_unused]] const ClassInfo& Registered = TCheckBox::StaticClass();
}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

const ClassInfo& TCheckBox::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TCheckBox>("TCheckBox", TButtonControl::StaticClass())
          .Property("Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption, "")
          .Enum("Alignment", &TCheckBox::GetAlignment, &TCheckBox::SetAlignment, LeftRightEnum(), taRightJustify)
          .Property("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed, false)
          .Property("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked, false)
          .Enum("State", &TCheckBox::GetState, &TCheckBox::SetState, CheckBoxStateEnum(), cbUnchecked)
          .Build();
  return info;
}

void TCheckBox::SetState(TCheckBoxState state) {
  if (state == FState) return;
  FState = state;
  if (HandleAllocated()) CurrentBackend().Checks().SetState(*this, state);
  Invalidate();
  // Calls the base Click rather than this class's override, because the override toggles again and
  // would recurse.
  if (!GetClicksDisabled()) TButtonControl::Click();
}

void TCheckBox::InitializeHandle() {
  TButtonControl::InitializeHandle();
  // Runs after the base has created the native window, so the stored state is pushed to it.
  CurrentBackend().Checks().SetState(*this, FState);
}

void TCheckBox::FinalizeHandle() {
  TButtonControl::FinalizeHandle();
  CurrentBackend().Checks().GetState(*this, FState);
  // A grayed state read back from the native window is not kept unless AllowGrayed is set; it
  // becomes checked instead.
  if (FState == cbGrayed && !FAllowGrayed) FState = cbChecked;
}

void TCheckBox::Toggle() {
  SetState(NextCheckBoxState(FState, FAllowGrayed));
}

void TCheckBox::Click() { Toggle(); }

void TCheckBox::KeyPress(char32_t& key) {
  TButtonControl::KeyPress(key);
  // Runs after the base handler, so a key the base cleared or changed does not click.
  if (key == U' ') Click();
}

void TCheckBox::DefaultHandler(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(message.WParam), GetCaption()) && CanFocus()) {
    SetFocus();
    // Toggles only if taking focus succeeded. Result 1 marks the accelerator as handled even when
    // focus was refused.
    if (Focused()) Toggle();
    message.Result = 1;
    return;
  }
  TButtonControl::DefaultHandler(message);
}
