/*
 * Implements the label: its class description, auto-sizing through the backend's text measurement,
 * tracking of FocusControl through free notifications, and the accelerator that moves the focus.
 * Every setter that changes the text extent calls AdjustBounds; Loaded calls it once more because
 * it does nothing while loading.
 */
#include "TLabel.h"

#include "Backend.h"
#include "ClassBuilder.h"
#include "TWinControl.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TLabel::StaticClass();
}  // namespace

const EnumInfo& TextLayoutEnum() {
  static const EnumInfo info("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
  return info;
}

// These 65×17 bounds hold until something calls AdjustBounds.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

const ClassInfo& TLabel::StaticClass() {
  // The defaults listed here match the field initialisers in the header.
  static const ClassInfo& info =
      ClassBuilder<TLabel>("TLabel", TGraphicControl::StaticClass())
          .Enum("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment, TextAlignmentEnum(), taLeftJustify)
          .Property("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize, true)
          .Property("Caption", &TLabel::GetCaption, &TLabel::SetCaption, "")
          .Object("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl)
          .Enum("Layout", &TLabel::GetLayout, &TLabel::SetLayout, TextLayoutEnum(), tlTop)
          .Property("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar, true)
          .Property("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent, false)
          .Property("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap, false)
          .Build();
  return info;
}

std::string TLabel::DisplayText() const { return FShowAccelChar ? StripAccel(GetCaption()) : GetCaption(); }

void TLabel::AdjustBounds() {
  if (!FAutoSize || InState(csLoading)) return;
  const TSize size = CurrentBackend().TextExtent(*GetFont(), DisplayText());
  // With WordWrap the width stays as it is and only the height follows the text.
  const int width = FWordWrap ? GetWidth() : size.cx;
  // A right-justified label that does not wrap keeps its right edge: left 10, width 65 and a text
  // 40 wide give left 10+65-40 = 35.
  const int left = FAlignment == taRightJustify && !FWordWrap ? GetLeft() + GetWidth() - width : GetLeft();
  SetBounds(left, GetTop(), width, size.cy);
}

void TLabel::SetAutoSize(bool autoSize) {
  FAutoSize = autoSize;
  AdjustBounds();
}

void TLabel::SetShowAccelChar(bool show) {
  FShowAccelChar = show;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
  FWordWrap = wordWrap;
  AdjustBounds();
}

void TLabel::SetFocusControl(TWinControl* control) {
  // Setting the same control again does nothing; otherwise the old control stops notifying this
  // label and the new one starts, so Notification can clear the pointer before the control is
  // freed.
  if (control == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = control;
  if (control) control->FreeNotification(this);
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // Runs after the base Loaded, once csLoading no longer blocks AdjustBounds.
  AdjustBounds();
}

void TLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustBounds();
  // Repaints as well, because the text may change while the size stays the same.
  Invalidate();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Drops the pointer when the focus control goes away, so that DefaultHandler never reaches a
  // freed control.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::DefaultHandler(TMessage& message) {
  // The label answers only a dialog character that is its own accelerator, and only when it is
  // enabled, shows accelerators and has a focus control.
  const bool accel = message.Msg == CM_DIALOGCHAR && FShowAccelChar && FFocusControl && GetEnabled() &&
                     IsAccel(static_cast<char32_t>(message.WParam), GetCaption());
  // If the control cannot take the focus, the message falls through to the inherited handler
  // instead of being consumed.
  if (accel && FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    // A result of 1 reports the character as handled.
    message.Result = 1;
    return;
  }
  TGraphicControl::DefaultHandler(message);
}
