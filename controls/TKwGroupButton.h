#pragma once
// A button of a TKwRadioGroup, made by the group for one line of its Items and never stored with
// a form. Its key presses and key-down events reach the group as well.

#include "TKwRadioButton.h"

class TKwRadioGroup;

class TKwGroupButton : public TKwRadioButton {
 public:
  explicit TKwGroupButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;

 private:
  TKwRadioGroup* Group() const;
};
