/*
 * Registers TIndexDef's class description when the program starts and builds it once. It names
 * TCollectionItem as the parent and publishes Name, Fields and the Options set, whose bits are
 * named by the TIndexOption enum description.
 */
#include "TIndexDef.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TIndexDef::StaticClass();
}  // namespace

const EnumInfo& IndexOptionEnum() {
  // The names follow the order of the TIndexOption values, so ixPrimary names bit 0.
  static const EnumInfo info("TIndexOption", {"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive"});
  return info;
}

const ClassInfo& TIndexDef::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TIndexDef>("TIndexDef", TCollectionItem::StaticClass())
                                     .Property("Name", &TIndexDef::GetName, &TIndexDef::SetName, "")
                                     .Property("Fields", &TIndexDef::GetFields, &TIndexDef::SetFields, "")
                                     .Set("Options", &TIndexDef::GetOptions, &TIndexDef::SetOptions, IndexOptionEnum())
                                     .Build();
  return info;
}
