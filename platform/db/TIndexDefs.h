#pragma once
// The named indexes of a client data set.

#include "TCollection.h"
#include "TIndexDef.h"

class TIndexDefs : public TCollection {
 public:
  TIndexDefs() : TCollection(TIndexDef::StaticClass(), TCollection::FactoryOf<TIndexDef>()) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TIndexDef* Items(int index) const { return static_cast<TIndexDef*>(TCollection::Items(index)); }
  TIndexDef* Add(const std::string& name, const std::string& fields, TIndexOptions options = 0);
  // The index of that name (letter case ignored); nullptr when none.
  TIndexDef* Find(std::string_view name) const;
};
