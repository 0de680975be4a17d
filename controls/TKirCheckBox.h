#pragma once
// The mode check box of a selection panel: a TBitCheckBox under a name of its own.

#include "TBitCheckBox.h"

class TKirCheckBox : public TBitCheckBox {
 public:
  explicit TKirCheckBox(TComponent* owner) : TBitCheckBox(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }
};
