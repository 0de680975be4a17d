#pragma once
// An edit for a whole number with up and down steps: Value reads the text (MinValue when it is no
// number); setting it, stepping and leaving the edit keep it within MinValue..MaxValue when these
// differ. Only digits and signs can be
// typed; the up and down keys step by Increment.

#include "TCustomEdit.h"

class TSpinEdit : public TCustomEdit {
 public:
  explicit TSpinEdit(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetMinValue() const { return FMinValue; }
  void SetMinValue(int value);
  int GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  int GetIncrement() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  bool GetEditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool value) { FEditorEnabled = value; }
  int GetValue() const;
  void SetValue(int value);

 protected:
  void KeyPress(char32_t& key) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void DoExit() override;

 private:
  int CheckValue(int value) const;

  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
};
