#pragma once
// A field holding a long text.

#include "TField.h"

class TMemoField : public TField {
 public:
  explicit TMemoField(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
