/*
 * Declares a TMenu subclass whose only addition is the AutoMerge flag, stored as is and published
 * through StaticClass.
 */
#pragma once
// The menu bar of a form.

#include "TMenu.h"

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  bool GetAutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool value) { FAutoMerge = value; }

 private:
  bool FAutoMerge = false;
};
