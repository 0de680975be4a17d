/*
 * Lets the user drag a thin aligned bar to resize the neighbouring control that has the same
 * alignment. ResizeControl finds that neighbour by touching edges. MoveBy turns a pixel delta into
 * a new size after MinSize and OnCanResize have their say. The mouse handlers feed MoveBy while
 * the left button is held, tracked in FDragFrom.
 */
#include "TSplitter.h"

#include "ClassBuilder.h"
#include "TWeakRef.h"
#include "TWinControl.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TSplitter::StaticClass();
}  // namespace

const EnumInfo& ResizeStyleEnum() {
  static const EnumInfo info("TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"});
  return info;
}

// A new splitter sits on the left edge, 3 pixels wide, with the horizontal resize cursor.
TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

const ClassInfo& TSplitter::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TSplitter>("TSplitter", TGraphicControl::StaticClass())
          .Property("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap, true)
          .Property("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled, false)
          .Property("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize, 30)
          .Enum("ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle, ResizeStyleEnum(), rsPattern)
          .Event("OnCanResize", &TSplitter::OnCanResize)
          .Event("OnMoved", &TSplitter::OnMoved)
          .Build();
  return info;
}

TControl* TSplitter::ResizeControl() const {
  TWinControl* parent = GetParent();
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    // Only visible siblings aligned the same way count, and the first whose edge touches the
    // splitter's near side is the one resized.
    if (control == this || !control->GetVisible() || control->GetAlign() != GetAlign()) continue;
    switch (GetAlign()) {
      case alLeft:
        // Example: a left-aligned control at left 0 with width 100 touches a splitter at left 100.
        if (control->GetLeft() + control->GetWidth() == GetLeft()) return control;
        break;
      case alRight:
        if (control->GetLeft() == GetLeft() + GetWidth()) return control;
        break;
      case alTop:
        if (control->GetTop() + control->GetHeight() == GetTop()) return control;
        break;
      case alBottom:
        if (control->GetTop() == GetTop() + GetHeight()) return control;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* control = ResizeControl();
  if (!control || delta == 0) return;
  const bool horizontal = GetAlign() == alLeft || GetAlign() == alRight;
  // Left and top neighbours grow with a positive delta; right and bottom neighbours lie past the
  // splitter and shrink.
  const bool grows = GetAlign() == alLeft || GetAlign() == alTop;
  const int current = horizontal ? control->GetWidth() : control->GetHeight();
  // Example: alLeft with width 100: delta 20 gives 120, and delta -90 gives 10, which is raised to
  // MinSize 30.
  int size = std::max(current + (grows ? delta : -delta), FMinSize);
  bool accept = true;
  OnCanResize(this, size, accept);
  // OnCanResize may change the size or veto it. A size equal to the current one, as when already
  // at MinSize, ends here without OnMoved.
  if (!accept || size == current) return;
  if (horizontal) {
    control->SetWidth(size);
  } else {
    control->SetHeight(size);
  }
  OnMoved(this);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) FDragFrom = TPoint{x, y};
  TGraphicControl::MouseDown(button, shift, x, y);
}

// The splitter moves with the neighbour it resizes, so the point pressed stays under the mouse:
// each move drags it by the distance from that point.
void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  // The weak reference detects a splitter freed by a handler that the base MouseMove runs; in that
  // case no member is touched.
  const TWeakRef<TSplitter> self(this);
  TGraphicControl::MouseMove(shift, x, y);
  if (!self || !FDragFrom) return;
  const bool horizontal = GetAlign() == alLeft || GetAlign() == alRight;
  MoveBy(horizontal ? x - FDragFrom->X : y - FDragFrom->Y);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Releasing the left button ends the drag, while other buttons leave it running.
  if (button == mbLeft) FDragFrom.reset();
  TGraphicControl::MouseUp(button, shift, x, y);
}
