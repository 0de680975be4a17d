/*
 * Registers a class description for TwwClientDataSet that names TClientDataSet as the parent and
 * adds no properties.
 */
#include "TwwClientDataSet.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TwwClientDataSet::StaticClass();
}  // namespace

const ClassInfo& TwwClientDataSet::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TwwClientDataSet>("TwwClientDataSet", TClientDataSet::StaticClass()).Build();
  return info;
}
