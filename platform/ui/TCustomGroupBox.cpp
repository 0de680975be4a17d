/*
 * Lays out a group box. Children aligned inside it get the align rectangle shrunk by 2 pixels on
 * the left, right and bottom and by the caption's text height at the top, and a caption change
 * repaints the box.
 */
#include "TCustomGroupBox.h"

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomGroupBox::StaticClass();
}  // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 105); }

const ClassInfo& TCustomGroupBox::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TCustomGroupBox>("TCustomGroupBox", TCustomControl::StaticClass()).Build();
  return info;
}

int TCustomGroupBox::CaptionHeight() const { return CurrentBackend().TextExtent(*GetFont(), "0").cy; }

void TCustomGroupBox::AlignControls(TRect& rect) {
  rect.Left += 2;
  rect.Right -= 2;
  rect.Top += CaptionHeight();
  rect.Bottom -= 2;
  TCustomControl::AlignControls(rect);
}

void TCustomGroupBox::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}
