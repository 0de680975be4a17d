/*
 * Describes the TIndexDefs collection class. Add creates an item and fills in its name, fields and
 * options; Find scans the items in order.
 */
#include "TIndexDefs.h"

#include "ClassBuilder.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TIndexDefs::StaticClass();
}  // namespace

const ClassInfo& TIndexDefs::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TIndexDefs>("TIndexDefs", TCollection::StaticClass()).Build();
  return info;
}

TIndexDef* TIndexDefs::Add(const std::string& name, const std::string& fields, TIndexOptions options) {
  auto* def = static_cast<TIndexDef*>(TCollection::Add());
  def->SetName(name);
  def->SetFields(fields);
  def->SetOptions(options);
  return def;
}

TIndexDef* TIndexDefs::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    // The first match wins when two names differ only in letter case.
    if (SameText(Items(i)->GetName(), name)) return Items(i);
  }
  return nullptr;
}
