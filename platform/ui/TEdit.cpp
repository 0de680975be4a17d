/*
 * Registers TEdit and publishes Text through TCustomEdit's GetText and SetText, with an empty
 * default, for form descriptions.
 */
#include "TEdit.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TEdit::StaticClass();
}  // namespace

const ClassInfo& TEdit::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TEdit>("TEdit", TCustomEdit::StaticClass())
                                     .Property("Text", &TEdit::GetText, &TEdit::SetText, "")
                                     .Build();
  return info;
}
