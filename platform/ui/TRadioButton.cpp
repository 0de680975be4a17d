/*
 * Keeps the checked state in FChecked and mirrors it to the backend's native check state while a
 * handle exists: InitializeHandle pushes the state and FinalizeHandle reads it back. Click only
 * routes to SetChecked, which holds the sibling exclusion and OnClick.
 */
#include "TRadioButton.h"

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TRadioButton::StaticClass();
}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

const ClassInfo& TRadioButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TRadioButton>("TRadioButton", TButtonControl::StaticClass())
          .Property("Caption", &TRadioButton::GetCaption, &TRadioButton::SetCaption, "")
          .Enum("Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment, LeftRightEnum(),
                taRightJustify)
          .Property("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked, false)
          .Build();
  return info;
}

void TRadioButton::SetChecked(bool checked) {
  // The equality check ends the recursion, because unchecking a sibling that is already unchecked
  // returns here. It also means that clicking a checked button fires no OnClick.
  if (checked == FChecked) return;
  FChecked = checked;
  SetTabStop(checked);
  if (HandleAllocated()) CurrentBackend().Checks().SetState(*this, checked ? cbChecked : cbUnchecked);
  Invalidate();
  if (!checked) return;
  if (TWinControl* parent = GetParent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  // OnClick fires after the siblings are unchecked, so a handler sees the group in its final
  // state.
  if (!GetClicksDisabled()) TButtonControl::Click();
}

void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::InitializeHandle() {
  TButtonControl::InitializeHandle();
  CurrentBackend().Checks().SetState(*this, FChecked ? cbChecked : cbUnchecked);
}

void TRadioButton::FinalizeHandle() {
  TButtonControl::FinalizeHandle();
  if (TCheckBoxState state; CurrentBackend().Checks().GetState(*this, state)) {
    FChecked = state == cbChecked;
    SetTabStop(FChecked);
  }
}

void TRadioButton::DefaultHandler(TMessage& message) {
  // An accelerator character that matches the caption focuses the button and marks the message
  // handled with Result 1. All other messages go to the base handler.
  if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(message.WParam), GetCaption()) && CanFocus()) {
    SetFocus();
    message.Result = 1;
    return;
  }
  TButtonControl::DefaultHandler(message);
}
