/*
 * Passes a group button's key events on to the TKwRadioGroup it sits in, after the button's own
 * radio-button handling has run.
 */
#include "TKwGroupButton.h"

#include "ClassBuilder.h"
#include "TKwRadioGroup.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TKwGroupButton::StaticClass();
}  // namespace

TKwGroupButton::TKwGroupButton(TComponent* owner) : TKwRadioButton(owner) {}

const ClassInfo& TKwGroupButton::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TKwGroupButton>("TKwGroupButton", TKwRadioButton::StaticClass()).Build();
  return info;
}

// Null whenever the parent is missing or is not a TKwRadioGroup, and then the keys stay with the
// button.
TKwRadioGroup* TKwGroupButton::Group() const { return dynamic_cast<TKwRadioGroup*>(GetParent()); }

void TKwGroupButton::KeyDown(uint16_t& key, TShiftState shift) {
  TKwRadioButton::KeyDown(key, shift);
  // A key that the button's handling set to 0 counts as consumed and is not passed to the group.
  if (TKwRadioGroup* group = Group(); group && key != 0) group->ButtonKeyDown(key, shift);
}

void TKwGroupButton::KeyPress(char32_t& key) {
  TKwRadioButton::KeyPress(key);
  if (TKwRadioGroup* group = Group(); group && key != 0) group->ButtonKeyPress(key);
}
