/*
 * Builds the group box's class description from TCustomGroupBox's and adds a published Caption
 * property whose default is an empty string.
 */
#include "TGroupBox.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TGroupBox::StaticClass();
}  // namespace

const ClassInfo& TGroupBox::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TGroupBox>("TGroupBox", TCustomGroupBox::StaticClass())
                                     .Property("Caption", &TGroupBox::GetCaption, &TGroupBox::SetCaption, "")
                                     .Build();
  return info;
}
