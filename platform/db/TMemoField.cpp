/*
 * A TField whose data type is set to ftMemo when it is built; its class description adds nothing
 * to TField's.
 */
#include "TMemoField.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMemoField::StaticClass();
}  // namespace

TMemoField::TMemoField(TComponent* owner) : TField(owner) { SetDataType(ftMemo); }

const ClassInfo& TMemoField::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TMemoField>("TMemoField", TField::StaticClass()).Build();
  return info;
}
