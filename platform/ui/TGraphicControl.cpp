/*
 * Builds the class description of the window-less painted control on top of TControl's and
 * implements its redraw step.
 */
#include "TGraphicControl.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TGraphicControl::StaticClass();
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl() = default;

const ClassInfo& TGraphicControl::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TGraphicControl>("TGraphicControl", TControl::StaticClass()).Build();
  return info;
}

void TGraphicControl::Redraw() {
  // The surface is prepared first so that Paint, an empty hook unless a subclass overrides it,
  // draws on the prepared canvas.
  PrepareSurface(FSurface);
  Paint();
}
