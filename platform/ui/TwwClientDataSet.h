#pragma once
// The client data set of the add-on component pack the scheme list is described with; it behaves
// as TClientDataSet.

#include "TClientDataSet.h"

class TwwClientDataSet : public TClientDataSet {
 public:
  explicit TwwClientDataSet(TComponent* owner) : TClientDataSet(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
