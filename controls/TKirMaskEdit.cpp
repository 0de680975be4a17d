/*
 * Holds back the masked edit's change notification: Change reaches the base only while
 * ChangeSuppressed is unset, and the flag stays until cleared.
 */
#include "TKirMaskEdit.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKirMaskEdit::StaticClass();
}  // namespace

const ClassInfo& TKirMaskEdit::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TKirMaskEdit>("TKirMaskEdit", TMaskEdit::StaticClass()).Build();
  return info;
}

void TKirMaskEdit::Change() {
  if (!FChangeSuppressed) TMaskEdit::Change();
}
