#pragma once
// A spin edit that keeps signs to the first position of its text: a "+" or "-" typed or pasted
// further on is taken out again, the rest of the text staying as it was. OnChange fires only for
// a text that is not blank.

#include "TSpinEdit.h"

class TKwSpinEdit : public TSpinEdit {
 public:
  explicit TKwSpinEdit(TComponent* owner) : TSpinEdit(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

 protected:
  void Change() override;
};
