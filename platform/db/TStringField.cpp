/*
 * A TField that starts with data type ftString and size 20; its class description adds no
 * properties to TField's.
 */
#include "TStringField.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TStringField::StaticClass();
}  // namespace

TStringField::TStringField(TComponent* owner) : TField(owner) {
  SetDataType(ftString);
  SetSize(20);
}

const ClassInfo& TStringField::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TStringField>("TStringField", TField::StaticClass()).Build();
  return info;
}
