#pragma once
// The client data set class of an add-on component pack, under the name forms give it; it behaves
// as TClientDataSet.

#include "TClientDataSet.h"

class TwwClientDataSet : public TClientDataSet {
 public:
  explicit TwwClientDataSet(TComponent* owner) : TClientDataSet(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
