/*
 * Declares the panel's published properties and keeps its frame in step with them. Each setter
 * that changes the border or a bevel goes through FrameChanged, which realigns the children and
 * repaints. AlignControls uses FrameWidth so that aligned children get only the area inside the
 * frame. Alignment and caption changes only repaint, since they leave the frame alone.
 */
#include "TPanel.h"

#include "ClassBuilder.h"

namespace {
// Calling StaticClass during static initialisation builds and registers the class description
// before any code looks it up by name.
[[maybe_unused]] const ClassInfo& Registered = TPanel::StaticClass();
}  // namespace

const EnumInfo& PanelBevelEnum() {
  // The names are listed in the same order as the values of TPanelBevel.
  static const EnumInfo info("TPanelBevel", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  return info;
}

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

const ClassInfo& TPanel::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TPanel>("TPanel", TCustomControl::StaticClass())
          .Enum("Alignment", &TPanel::GetAlignment, &TPanel::SetAlignment, TextAlignmentEnum(), taCenter)
          .Enum("BevelInner", &TPanel::GetBevelInner, &TPanel::SetBevelInner, PanelBevelEnum(), bvNone)
          .Enum("BevelOuter", &TPanel::GetBevelOuter, &TPanel::SetBevelOuter, PanelBevelEnum(), bvRaised)
          .Property("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth, 1)
          .Property("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth, 0)
          .Enum("BorderStyle", &TPanel::GetBorderStyle, &TPanel::SetBorderStyle, EditBorderStyleEnum(), ebsNone)
          .Property("Caption", &TPanel::GetCaption, &TPanel::SetCaption, "")
          .Property("FullRepaint", &TPanel::GetFullRepaint, &TPanel::SetFullRepaint, true)
          .Property("Locked", &TPanel::GetLocked, &TPanel::SetLocked, false)
          .Build();
  return info;
}

int TPanel::FrameWidth() const {
  // Example: BorderWidth 2, a single border style, both bevels set and BevelWidth 3 give 2 + 1 + 3
  // + 3 = 9 pixels per side.
  int width = FBorderWidth + (FBorderStyle == ebsSingle ? 1 : 0);
  if (FBevelOuter != bvNone) width += FBevelWidth;
  if (FBevelInner != bvNone) width += FBevelWidth;
  return width;
}

void TPanel::AlignControls(TRect& rect) {
  const int frame = FrameWidth();
  rect.Left += frame;
  rect.Top += frame;
  rect.Right -= frame;
  rect.Bottom -= frame;
  TCustomControl::AlignControls(rect);
}

void TPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
  FBevelInner = bevel;
  FrameChanged();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
  FBevelOuter = bevel;
  FrameChanged();
}

void TPanel::SetBevelWidth(int width) {
  // Widths below 1 become 1, so a set bevel always takes space; BorderWidth, by contrast, may be
  // 0.
  FBevelWidth = width < 1 ? 1 : width;
  FrameChanged();
}

void TPanel::SetBorderWidth(int width) {
  FBorderWidth = width < 0 ? 0 : width;
  FrameChanged();
}

void TPanel::SetBorderStyle(TEditBorderStyle style) {
  FBorderStyle = style;
  FrameChanged();
}

void TPanel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TPanel::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}
