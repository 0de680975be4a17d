/*
 * Stores the number as the edit's text: GetValue parses it, and SetValue writes it back after
 * CheckValue applies the range. Changing MinValue or MaxValue rewrites the current value so that
 * it fits.
 */
#include "TSpinEdit.h"

#include <algorithm>
#include <climits>

#include "ClassBuilder.h"
#include "Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TSpinEdit::StaticClass();
}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) {
  SetBounds(0, 0, 121, 22);
  SetText("0");
}

const ClassInfo& TSpinEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TSpinEdit>("TSpinEdit", TCustomEdit::StaticClass())
          .Property("MinValue", &TSpinEdit::GetMinValue, &TSpinEdit::SetMinValue, 0)
          .Property("MaxValue", &TSpinEdit::GetMaxValue, &TSpinEdit::SetMaxValue, 0)
          .Property("Increment", &TSpinEdit::GetIncrement, &TSpinEdit::SetIncrement, 1)
          .Property("EditorEnabled", &TSpinEdit::GetEditorEnabled, &TSpinEdit::SetEditorEnabled, true)
          .Property("Value", &TSpinEdit::GetValue, &TSpinEdit::SetValue, 0)
          .Property("Text", &TSpinEdit::GetText, &TSpinEdit::SetText, "")
          .Build();
  return info;
}

int TSpinEdit::CheckValue(int value) const {
  // Equal bounds, as with the defaults 0 and 0, mean no range. Swapped bounds still work, so min
  // 10 and max 5 clamp into 5..10.
  if (FMaxValue == FMinValue) return value;
  return std::clamp(value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetMinValue(int value) {
  FMinValue = value;
  SetValue(GetValue());
}

void TSpinEdit::SetMaxValue(int value) {
  FMaxValue = value;
  SetValue(GetValue());
}

int TSpinEdit::GetValue() const {
  int64_t value = 0;
  // Text that is not a number yields MinValue, and a number beyond int, such as 99999999999, is
  // cut to INT_MAX.
  if (!TryStrToInt64(GetText(), value)) return FMinValue;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

void TSpinEdit::SetValue(int value) { SetText(std::to_string(CheckValue(value))); }

void TSpinEdit::KeyPress(char32_t& key) {
  const bool digit = key >= U'0' && key <= U'9';
  // Characters below space, such as backspace, pass even when the editor is disabled; printable
  // ones are dropped in that case.
  const bool allowed = digit || key == U'+' || key == U'-' || key < U' ';
  if (!allowed || (!FEditorEnabled && key >= U' ')) {
    key = 0;
    return;
  }
  TCustomEdit::KeyPress(key);
}

void TSpinEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN) {
    // TWinControl's handler runs directly instead of TCustomEdit's, and a handler that zeroes the
    // key cancels the step.
    TWinControl::KeyDown(key, shift);
    if (key == 0 || GetReadOnly()) return;
    // Stepping past the range of int stops at its end.
    const int64_t step = key == VK_UP ? int64_t{FIncrement} : -int64_t{FIncrement};
    SetValue(static_cast<int>(std::clamp<int64_t>(GetValue() + step, INT_MIN, INT_MAX)));
    key = 0;
    return;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TSpinEdit::DoExit() {
  const int value = GetValue();
  // Text that is already in range, or is not a number, is left as typed.
  if (CheckValue(value) != value) SetValue(value);
  TCustomEdit::DoExit();
}
