/*
 * Implements the push button. A click passes its modal result to the parent form before the usual
 * click handling, and Enter, Esc, the space bar and caption accelerators all end in Click.
 */
#include "TButton.h"

#include "ClassBuilder.h"
#include "IdentMap.h"
#include "TForm.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TButton::StaticClass();
}  // namespace

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

const ClassInfo& TButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TButton>("TButton", TButtonControl::StaticClass())
          .Property("Caption", &TButton::GetCaption, &TButton::SetCaption, "")
          .Property("Default", &TButton::GetDefault, &TButton::SetDefault, false)
          .Property("Cancel", &TButton::GetCancel, &TButton::SetCancel, false)
          .Ident("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, ModalResultIdents(), mrNone)
          .Build();
  return info;
}

void TButton::Click() {
  // The form gets the result first; with no parent form, only the base Click runs.
  if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

bool TButton::TakesEnter() const {
  TForm* form = GetParentForm(this);
  TWinControl* active = form ? form->GetActiveControl() : nullptr;
  if (active == this) return true;
  // Example: a default button takes Enter while the focus is in an edit, but not while the focus
  // is on another button, which takes it instead.
  return FDefault && dynamic_cast<TButton*>(active) == nullptr;
}

bool TButton::DialogKey(uint16_t key, TShiftState shift) {
  // Any modifier, or a button that cannot take focus, leaves the key to other controls; returning
  // true marks the key as handled.
  if (shift != NoShift || !CanFocus()) return false;
  const bool ours = (key == VK_RETURN && TakesEnter()) || (key == VK_ESCAPE && FCancel);
  if (!ours) return false;
  Click();
  return true;
}

void TButton::KeyPress(char32_t& key) {
  TButtonControl::KeyPress(key);
  // Checked after the base class, which gets the key by reference and may change it.
  if (key == U' ') Click();
}

void TButton::DefaultHandler(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(message.WParam), GetCaption()) && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  TButtonControl::DefaultHandler(message);
}
