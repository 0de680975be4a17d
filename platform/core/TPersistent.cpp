/*
 * Assign hands the copy to the source's AssignTo, so either class may know the other. When neither
 * does, AssignTo raises an error naming both classes.
 */
#include "TPersistent.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TPersistent::StaticClass();
}

const ClassInfo& TPersistent::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TPersistent>("TPersistent", TObject::StaticClass()).Build();
  return info;
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  throw EConvertClassError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}
