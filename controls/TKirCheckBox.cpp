/*
 * Registers TKirCheckBox in the class registry at start-up as a TBitCheckBox with no properties of
 * its own.
 */
#include "TKirCheckBox.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKirCheckBox::StaticClass();
}  // namespace

const ClassInfo& TKirCheckBox::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TKirCheckBox>("TKirCheckBox", TBitCheckBox::StaticClass()).Build();
  return info;
}
