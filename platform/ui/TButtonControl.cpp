/*
 * Registers TButtonControl's class info under TWinControl, with no published properties of its
 * own.
 */
#include "TButtonControl.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TButtonControl::StaticClass();
}  // namespace

const ClassInfo& TButtonControl::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TButtonControl>("TButtonControl", TWinControl::StaticClass()).Build();
  return info;
}
