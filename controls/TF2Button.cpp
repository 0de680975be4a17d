/*
 * Keeps a lookup button attached to one edit control. SetF2Control first checks that no other
 * TF2Button under the same parent or owner already serves that edit. It then registers for the
 * edit's free notification and aligns the button, and Notification clears the pointer when the
 * edit goes away. Changes to Gap and AutoAlign re-run AlignToControl. A click runs the inherited
 * handler first, then requests the lookup only if the button survived and the edit is still there
 * and enabled.
 */
#include "TF2Button.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "Dialogs.h"
#include "LookupRequest.h"
#include "TWinControl.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TF2Button::StaticClass();

// Whether a component among those `holder` owns is another TF2Button serving `control`.
bool OwnsButtonFor(const TComponent* holder, const TF2Button* self, const TWinControl* control) {
  if (!holder) return false;
  for (int i = 0; i < holder->ComponentCount(); ++i) {
    auto* button = dynamic_cast<const TF2Button*>(holder->Components(i));
    // Skipping itself keeps a button from clashing with its own current attachment.
    if (button && button != self && button->GetF2Control() == control) return true;
  }
  return false;
}

}  // namespace

const char* const F2ButtonTakenText = "不能同时有两个 F2Button 指到同一个 Edit.";

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
  // Flat and the lookup glyph match the defaults registered in StaticClass.
  SetFlat(true);
  SetGlyphIndex(GlyphLookup);
}

TF2Button::~TF2Button() {
  if (FF2Control) FF2Control->RemoveFreeNotification(this);
}

const ClassInfo& TF2Button::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TF2Button>("TF2Button", TGSpeedButton::StaticClass())
          .Object("F2Control", &TF2Button::GetF2Control, &TF2Button::SetF2Control)
          .Property("AutoAlign", &TF2Button::GetAutoAlign, &TF2Button::SetAutoAlign, true)
          .Property("Gap", &TF2Button::GetGap, &TF2Button::SetGap, 2)
          .Property("GlyphIndex", &TF2Button::GetGlyphIndex, &TF2Button::SetGlyphIndex, GlyphLookup)
          .Property("Flat", &TF2Button::GetFlat, &TF2Button::SetFlat, true)
          .Build();
  return info;
}

bool TF2Button::ServedByAnother(const TWinControl* control) const {
  return OwnsButtonFor(GetParent(), this, control) || OwnsButtonFor(Owner(), this, control);
}

void TF2Button::SetF2Control(TWinControl* control) {
  // Re-attaching the same edit returns before aligning; nullptr always passes on and detaches.
  if (control && control == FF2Control) return;
  if (control && ServedByAnother(control)) {
    MessageDlg(F2ButtonTakenText, mtError, SetOf(mbOK));
    return;
  }
  if (FF2Control) FF2Control->RemoveFreeNotification(this);
  FF2Control = control;
  if (control) control->FreeNotification(this);
  AlignToControl();
}

void TF2Button::SetAutoAlign(bool autoAlign) {
  FAutoAlign = autoAlign;
  AlignToControl();
}

void TF2Button::SetGap(int gap) {
  // Out-of-range values are pulled to the nearest bound (300 becomes 255, -1 becomes 0); an
  // unchanged value skips re-aligning.
  gap = std::clamp(gap, 0, 255);
  if (gap == FGap) return;
  FGap = gap;
  AlignToControl();
}

void TF2Button::AlignToControl() {
  if (!FAutoAlign || !FF2Control) return;
  const int size = FF2Control->GetHeight();
  // Example: an edit at left 10, width 100, height 21 with Gap 2 gives a 21 by 21 button at left
  // 112, on the edit's top.
  SetBounds(FF2Control->GetLeft() + FF2Control->GetWidth() + FGap, FF2Control->GetTop(), size, size);
}

void TF2Button::Click() {
  // The weak reference tells whether the OnClick handler freed this button, after which no member
  // may be read.
  TWeakRef<TF2Button> self(this);
  TGSpeedButton::Click();
  if (!self || !FF2Control || !FF2Control->GetEnabled()) return;
  RequestLookupFor(FF2Control);
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
  TGSpeedButton::Notification(component, operation);
  if (operation == opRemove && component == FF2Control) FF2Control = nullptr;
}
