/*
 * Declares a TField subclass that reports its own class description through ClassType.
 */
#pragma once
// A field holding text.

#include "TField.h"

class TStringField : public TField {
 public:
  explicit TStringField(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
