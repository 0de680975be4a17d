/*
 * Registers the class at load time and redraws the control into its own bitmap.
 */
#include "TCustomControl.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomControl::StaticClass();
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

TCustomControl::~TCustomControl() = default;

const ClassInfo& TCustomControl::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TCustomControl>("TCustomControl", TWinControl::StaticClass()).Build();
  return info;
}

void TCustomControl::Redraw() {
  // Preparing first gives Paint a canvas sized to the control, with the control's font and colour.
  PrepareSurface(FSurface);
  Paint();
}
