/*
 * Keeps an edit's stored text in the shape its mask gives it. Typing, pasting and deleting each
 * copy the edit text, let EditMask change the copy and move the caret through a reference, then
 * store the copy with TControl::SetText and set the caret. Storing runs TextChanged, which
 * normalises again until the text already fits. Without a mask every path defers to TCustomEdit.
 */
#include "TCustomMaskEdit.h"

#include "ClassBuilder.h"
#include "TypInfo.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomMaskEdit::StaticClass();
}  // namespace

const ClassInfo& TCustomMaskEdit::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TCustomMaskEdit>("TCustomMaskEdit", TCustomEdit::StaticClass()).Build();
  return info;
}

void TCustomMaskEdit::SetEditMask(const std::string& mask) {
  if (mask == FEditMask) return;
  // The old mask is still in FMask while it reads the current edit text, and newMask renders it,
  // so FMask may only be replaced after Reformat.
  EditMask newMask(mask);
  const std::string editText = FMask.Reformat(GetEditText(), newMask);
  FEditMask = mask;
  FMask = std::move(newMask);
  // TControl::SetText stores the edit text as it is; this class's SetText would take it as a value
  // and format it again.
  TControl::SetText(editText);
  SetSelStart(0);
}

std::string TCustomMaskEdit::GetText() const {
  if (!IsMasked()) return GetEditText();
  return FMask.TextOf(GetEditText());
}

void TCustomMaskEdit::SetText(const std::string& text) {
  TControl::SetText(IsMasked() ? FMask.FormatText(ApplyCharCase(text)) : ApplyCharCase(text));
}

void TCustomMaskEdit::TextChanged() {
  if (IsMasked()) {
    const std::string normalised = FMask.Normalise(GetEditText());
    // Only the pass whose text is already in shape reaches TCustomEdit::TextChanged, so a stored
    // text that needed normalising reports one change, not two.
    if (normalised != GetEditText()) {
      TControl::SetText(normalised);  // comes back here with the text in shape
      return;
    }
  }
  TCustomEdit::TextChanged();
}

void TCustomMaskEdit::TakeNativeText(std::string text) {
  TCustomEdit::TakeNativeText(IsMasked() ? FMask.Normalise(text) : std::move(text));
}

void TCustomMaskEdit::ValidateEdit() {
  // An all-blank edit text passes: nothing was typed, so nothing is missing.
  if (!IsMasked() || FMask.IsBlank(GetEditText())) return;
  // A negative answer means no required position is empty.
  const int missing = FMask.FirstMissing(GetEditText());
  if (missing < 0) return;
  SetSelStart(missing);
  throw EMaskEditError("Invalid input value. Use escape key to abandon changes");
}

bool TCustomMaskEdit::TypeChar(char32_t key) {
  if (!IsMasked()) return TCustomEdit::TypeChar(key);
  if (GetReadOnly()) return false;
  std::string editText = GetEditText();
  int caret = GetSelStart();
  if (GetSelLength() > 0) FMask.ClearRange(editText, caret, GetSelLength());
  // The key goes through ApplyCharCase as UTF-8 text, and its first code point is what the mask
  // gets.
  const char32_t typed = ToCodePoints(ApplyCharCase(CharToUtf8(key))).front();
  // A refused character leaves the control untouched, the cleared selection included, because only
  // the local copy was changed.
  if (!FMask.TypeChar(editText, caret, typed)) return false;
  TControl::SetText(editText);
  SetSelStart(caret);
  return true;
}

void TCustomMaskEdit::SetSelText(const std::string& text) {
  if (!IsMasked()) {
    TCustomEdit::SetSelText(text);
    return;
  }
  std::string editText = GetEditText();
  int caret = GetSelStart();
  if (GetSelLength() > 0) FMask.ClearRange(editText, caret, GetSelLength());
  // TypeChar's answer is ignored: each character the mask refuses is dropped and the next one is
  // tried.
  for (const char32_t ch : ToCodePoints(ApplyCharCase(text))) FMask.TypeChar(editText, caret, ch);
  TControl::SetText(editText);
  SetSelStart(caret);
}

bool TCustomMaskEdit::DeleteChars(bool forward) {
  if (!IsMasked()) return TCustomEdit::DeleteChars(forward);
  if (GetReadOnly()) return false;
  std::string editText = GetEditText();
  int caret = GetSelStart();
  // With a selection both keys just clear it; otherwise Delete clears the position at the caret
  // and Backspace lets DeleteBack clear backwards and move the caret.
  if (GetSelLength() > 0) {
    FMask.ClearRange(editText, caret, GetSelLength());
  } else if (forward) {
    FMask.ClearRange(editText, caret, 1);
  } else {
    FMask.DeleteBack(editText, caret);
  }
  TControl::SetText(editText);
  SetSelStart(caret);
  return true;
}
