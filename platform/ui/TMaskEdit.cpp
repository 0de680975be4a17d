/*
 * Registers TMaskEdit's class description on top of TCustomMaskEdit's, publishing EditMask and
 * Text with empty defaults; the namespace-scope reference makes the registration happen when this
 * file's statics initialize.
 */
#include "TMaskEdit.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMaskEdit::StaticClass();
}  // namespace

const ClassInfo& TMaskEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TMaskEdit>("TMaskEdit", TCustomMaskEdit::StaticClass())
          .Property("EditMask", &TMaskEdit::GetEditMask, &TMaskEdit::SetEditMask, "")
          .Property("Text", &TMaskEdit::GetText, &TMaskEdit::SetText, "")
          .Build();
  return info;
}
