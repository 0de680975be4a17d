#pragma once
// The single-line edit forms place: a TCustomEdit that publishes its text.

#include "TCustomEdit.h"

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
