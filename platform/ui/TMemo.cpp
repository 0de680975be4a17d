/*
 * Keeps a memo's text and its list of lines in step in both directions. LinesChanged pushes list
 * changes into SetText; TextChanged and TakeNativeText push the text back into the list. The
 * shared FSyncing flag stops each direction from triggering the other. CaretPos converts between a
 * code-point index and line and column.
 */
#include "TMemo.h"

#include "ClassBuilder.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TMemo::StaticClass();
}  // namespace

const EnumInfo& ScrollStyleEnum() {
  static const EnumInfo info("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return info;
}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(new TStringList) {
  SetBounds(0, 0, 185, 89);
  FLines->OnChange = TNotifyEvent(this, &TMemo::LinesChanged);
}

const ClassInfo& TMemo::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TMemo>("TMemo", TCustomEdit::StaticClass())
          .Object("Lines", &TMemo::GetLines, &TMemo::SetLines)
          .Property("WantReturns", &TMemo::GetWantReturns, &TMemo::SetWantReturns, true)
          .Property("WantTabs", &TMemo::GetWantTabs, &TMemo::SetWantTabs, false)
          .Property("WordWrap", &TMemo::GetWordWrap, &TMemo::SetWordWrap, true)
          .Enum("ScrollBars", &TMemo::GetScrollBars, &TMemo::SetScrollBars, ScrollStyleEnum(), ssNone)
          .Enum("Alignment", &TMemo::GetAlignment, &TMemo::SetAlignment, TextAlignmentEnum(), taLeftJustify)
          .Build();
  return info;
}

void TMemo::SetLines(TStrings* lines) {
  if (lines) FLines->Assign(*lines);
}

void TMemo::LinesChanged(TObject*) {
  if (FSyncing) return;
  std::string text = FLines->GetText();
  // A trailing CR LF is dropped, so list text "a\r\nb\r\n" becomes the edit text "a\r\nb".
  if (text.size() >= 2 && text.ends_with("\r\n")) text.resize(text.size() - 2);
  FSyncing = true;
  SetText(text);
  FSyncing = false;
}

void TMemo::TextChanged() {
  if (!FSyncing) {
    FSyncing = true;
    FLines->SetText(GetText());
    FSyncing = false;
  }
  TCustomEdit::TextChanged();
}

void TMemo::TakeNativeText(std::string text) {
  TCustomEdit::TakeNativeText(std::move(text));
  FSyncing = true;
  FLines->SetText(GetText());
  FSyncing = false;
}

TPoint TMemo::GetCaretPos() const {
  const std::u32string chars = ToCodePoints(GetText());
  TPoint pos;
  const auto end = std::min(static_cast<size_t>(GetSelStart()), chars.size());
  for (size_t i = 0; i < end; ++i) {
    if (chars[i] == U'\n') {
      ++pos.Y;
      pos.X = 0;
    } else if (chars[i] != U'\r') {
      ++pos.X;
    }
  }
  return pos;
}

void TMemo::SetCaretPos(TPoint pos) {
  const std::u32string chars = ToCodePoints(GetText());
  size_t i = 0;
  // Passes pos.Y line feeds, then at most pos.X characters within that line, so a column or line
  // that is too large stops at the line's end or the text's end.
  for (int line = 0; line < pos.Y && i < chars.size(); ++i) {
    if (chars[i] == U'\n') ++line;
  }
  for (int column = 0; column < pos.X && i < chars.size() && chars[i] != U'\r' && chars[i] != U'\n'; ++column) ++i;
  SetSelStart(static_cast<int>(i));
}

void TMemo::KeyPress(char32_t& key) {
  const bool lineBreak = key == U'\r' && FWantReturns;
  const bool tab = key == U'\t' && FWantTabs;
  if (!lineBreak && !tab) {
    TCustomEdit::KeyPress(key);
    return;
  }
  // A wanted Enter or Tab bypasses TCustomEdit's key handling; when the key is still nonzero
  // afterwards, a CR LF or tab replaces the selection.
  TWinControl::KeyPress(key);
  if (key != 0 && !GetReadOnly()) SetSelText(lineBreak ? "\r\n" : "\t");
}

uint32_t TMemo::DialogCode() const {
  uint32_t code = TCustomEdit::DialogCode();
  if (FWantReturns) code |= DLGC_WANTALLKEYS;
  if (FWantTabs) code |= DLGC_WANTTAB;
  return code;
}
