/*
 * Implements the text edit base: class registration with its published properties, letter case
 * conversion by code point, and a character-based selection that each change keeps inside the
 * text. Typed keys go from KeyPress or KeyDown to TypeChar, DeleteChars or SetSelStart, which end
 * in SetSelText or Select. SetSelText goes through SetText, whose TextChanged clamps the selection
 * again and fires Change. The selection lives in FSelStart and FSelLength. It is passed to the
 * backend only while a native window exists, copied into the window when its handle is initialized
 * and read back when the handle is finalized.
 */
#include "TCustomEdit.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "Backend.h"
#include "ClassBuilder.h"
#include "TypInfo.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomEdit::StaticClass();
}  // namespace

const EnumInfo& EditCharCaseEnum() {
  static const EnumInfo info("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
  return info;
}

const EnumInfo& EditBorderStyleEnum() {
  static const EnumInfo info("TBorderStyle", {"bsNone", "bsSingle"});
  return info;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

const ClassInfo& TCustomEdit::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TCustomEdit>("TCustomEdit", TWinControl::StaticClass())
          .Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength, 0)
          .Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly, false)
          .Enum("CharCase", &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase, EditCharCaseEnum(), ecNormal)
          .Property("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar)
          .Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect, true)
          .Property("AutoSize", &TCustomEdit::GetAutoSize, &TCustomEdit::SetAutoSize, true)
          .Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection, true)
          .Enum("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle, EditBorderStyleEnum(),
                ebsSingle)
          .Property("ImeName", &TCustomEdit::GetImeName, &TCustomEdit::SetImeName, "")
          .Event("OnChange", &TCustomEdit::OnChange)
          .Build();
  return info;
}

void TCustomEdit::SetCharCase(TEditCharCase charCase) {
  FCharCase = charCase;
  // Only a switch to a case rule rewrites the text; going back to ecNormal leaves already
  // converted text as it is.
  if (charCase != ecNormal) SetText(ApplyCharCase(GetText()));
}

std::string TCustomEdit::ApplyCharCase(std::string_view text) const {
  if (FCharCase == ecNormal) return std::string(text);
  // Maps each code point one to one, so the character count never changes; for example,
  // upper-casing "straße" keeps ß as one character.
  std::u32string chars = ToCodePoints(text);
  for (char32_t& ch : chars) {
    const auto code = static_cast<UChar32>(ch);
    ch = static_cast<char32_t>(FCharCase == ecUpperCase ? u_toupper(code) : u_tolower(code));
  }
  return FromCodePoints(chars);
}

int TCustomEdit::TextLength() const { return static_cast<int>(ToCodePoints(GetText()).size()); }

void TCustomEdit::Select(int start, int length) {
  // An unchanged selection returns early, which also skips the backend call.
  if (start == FSelStart && length == FSelLength) return;
  FSelStart = start;
  FSelLength = length;
  if (HandleAllocated()) CurrentBackend().Edits().SetSelection(*this, FSelStart, FSelLength);
}

// Moving the caret collapses the selection; with a 5-character text, SetSelStart(9) puts the caret
// at 5.
void TCustomEdit::SetSelStart(int selStart) { Select(std::clamp(selStart, 0, TextLength()), 0); }

// The length is limited to what follows the start: a start of 3 in a 5-character text allows at
// most 2.
void TCustomEdit::SetSelLength(int selLength) { Select(FSelStart, std::clamp(selLength, 0, TextLength() - FSelStart)); }

void TCustomEdit::SelectAll() { Select(0, TextLength()); }

std::string TCustomEdit::GetSelText() const {
  const std::u32string chars = ToCodePoints(GetText());
  // Indexes the decoded code points, so the selection counts characters and a multi-byte character
  // is never split.
  return FromCodePoints(std::u32string_view(chars).substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength)));
}

void TCustomEdit::SetSelText(const std::string& text) {
  std::u32string chars = ToCodePoints(GetText());
  const std::u32string inserted = ToCodePoints(text);
  chars.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), inserted);
  // The caret is worked out before SetText, because its TextChanged may clamp and move FSelStart.
  const int caret = FSelStart + static_cast<int>(inserted.size());
  SetText(FromCodePoints(chars));
  // The stored text may come back shorter than what was put in (a subclass shapes it).
  Select(std::min(caret, TextLength()), 0);
}

void TCustomEdit::TextChanged() {
  const int length = TextLength();
  // With start 4, length 3 and a new 5-character text, the selection becomes start 4, length 1.
  const int start = std::min(FSelStart, length);
  Select(start, std::min(FSelLength, length - start));
  Change();
}

void TCustomEdit::InitializeHandle() {
  TWinControl::InitializeHandle();
  // Hands the selection, kept while there was no window, to the new native window.
  CurrentBackend().Edits().SetSelection(*this, FSelStart, FSelLength);
}

void TCustomEdit::FinalizeHandle() {
  TWinControl::FinalizeHandle();
  int start = FSelStart, length = FSelLength;
  // Starts from the stored values, so they stand if the backend leaves them as they are, and
  // clamps what comes back to the text.
  CurrentBackend().Edits().GetSelection(*this, start, length);
  const int textLength = TextLength();
  FSelStart = std::clamp(start, 0, textLength);
  FSelLength = std::clamp(length, 0, textLength - FSelStart);
}

void TCustomEdit::Change() {
  // Set on every change of the text, including changes made by code.
  FModified = true;
  OnChange(this);
}

void TCustomEdit::DoEnter() {
  if (FAutoSelect) SelectAll();
  TWinControl::DoEnter();
}

bool TCustomEdit::TypeChar(char32_t key) {
  if (FReadOnly) return false;
  // kept counts the characters that survive the replacement: with 10 characters, 3 selected and
  // MaxLength 10, kept is 7, so the character is accepted. MaxLength 0 means no limit.
  const int kept = TextLength() - FSelLength;
  if (FMaxLength > 0 && kept >= FMaxLength) return false;
  SetSelText(ApplyCharCase(CharToUtf8(key)));
  return true;
}

bool TCustomEdit::DeleteChars(bool forward) {
  if (FReadOnly) return false;
  if (FSelLength == 0) {
    if (forward && FSelStart >= TextLength()) return false;
    if (!forward && FSelStart == 0) return false;
    // With no selection, the character before the caret (Backspace) or at it (Delete) becomes the
    // selection so SetSelText("") removes it; at the matching end of the text nothing is removed.
    if (!forward) --FSelStart;
    FSelLength = 1;
  }
  SetSelText("");
  return true;
}

void TCustomEdit::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);
  // The base handler can set key to 0, which ends the processing here.
  if (key == 0) return;
  if (key == U'\b') {
    DeleteChars(false);
  } else if (key >= U' ') {
    // Control characters other than Backspace are ignored.
    TypeChar(key);
  }
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  switch (key) {
    case VK_DELETE:
      DeleteChars(true);
      break;
    case VK_LEFT:
      // SetSelStart clamps, so Left at position 0 stays at 0.
      SetSelStart(FSelStart - 1);
      break;
    case VK_RIGHT:
      // Right collapses a selection to its end, otherwise it moves one character.
      SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1);
      break;
    case VK_HOME:
      SetSelStart(0);
      break;
    case VK_END:
      SetSelStart(TextLength());
      break;
    default:
      break;
  }
}
