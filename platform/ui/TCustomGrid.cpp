/*
 * Implements a grid of cells with fixed leading rows and columns, per-column widths, per-row
 * heights, a current cell and a selection rectangle. Cell contents live outside the grid:
 * painting, edit text and cell choice go through OnDrawCell, OnGetEditText/OnSetEditText and
 * OnSelectCell. Sizes are kept twice, in int vectors used for layout and in two string lists that
 * can be assigned. SyncLists copies the vectors into the lists with FSyncing set, and the lists'
 * OnChange handlers copy back only when not syncing. Keys and left clicks are turned into a target
 * cell and pass through FocusCell.
 */
#include "TCustomGrid.h"

#include <algorithm>

#include "ClassBuilder.h"
#include "IdentMap.h"
#include "Text.h"
#include "TypInfo.h"
#include "Utf8Text.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TCustomGrid::StaticClass();

constexpr TGridOptions DefaultOptions =
    SetOf(goFixedVertLine) | SetOf(goFixedHorzLine) | SetOf(goVertLine) | SetOf(goHorzLine) | SetOf(goRangeSelect);
}  // namespace

const EnumInfo& GridOptionEnum() {
  static const EnumInfo info("TGridOption",
                             {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                              "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                              "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
  return info;
}

TCustomGrid::TCustomGrid(TComponent* owner)
    : TCustomControl(owner),
      FColWidths(5, 64),
      FRowHeights(5, 24),
      FColWidthList(new TStringList),
      FRowHeightList(new TStringList),
      FOptions(DefaultOptions) {
  SetBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SyncLists();
  FColWidthList->OnChange = TNotifyEvent(this, &TCustomGrid::WidthListChanged);
  FRowHeightList->OnChange = TNotifyEvent(this, &TCustomGrid::HeightListChanged);
}

TCustomGrid::~TCustomGrid() {
  // Detaches the handlers so the lists, destroyed after this body, no longer call back into the
  // grid.
  FColWidthList->OnChange = nullptr;
  FRowHeightList->OnChange = nullptr;
}

const ClassInfo& TCustomGrid::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TCustomGrid>("TCustomGrid", TCustomControl::StaticClass())
                                     .Event("OnDrawCell", &TCustomGrid::OnDrawCell)
                                     .Event("OnGetEditText", &TCustomGrid::OnGetEditText)
                                     .Event("OnSelectCell", &TCustomGrid::OnSelectCell)
                                     .Event("OnSetEditText", &TCustomGrid::OnSetEditText)
                                     .Build();
  return info;
}

void TCustomGrid::SyncLists() {
  // Each Add may fire the list's OnChange; with FSyncing set those handlers return at once, so the
  // vectors are not rewritten from half-filled lists.
  FSyncing = true;
  FColWidthList->Clear();
  for (int width : FColWidths) FColWidthList->Add(std::to_string(width));
  FRowHeightList->Clear();
  for (int height : FRowHeights) FRowHeightList->Add(std::to_string(height));
  FSyncing = false;
}

void TCustomGrid::WidthListChanged(TObject*) {
  if (FSyncing) return;
  // Only the first FColCount lines are used. Missing lines leave their widths as they are, and a
  // line that is not a number, such as "abc", gives FDefaultColWidth.
  for (int i = 0; i < FColWidthList->Count() && i < FColCount; ++i)
    FColWidths[static_cast<size_t>(i)] = StrToIntDef(FColWidthList->Get(i), FDefaultColWidth);
  Invalidate();
}

void TCustomGrid::HeightListChanged(TObject*) {
  if (FSyncing) return;
  for (int i = 0; i < FRowHeightList->Count() && i < FRowCount; ++i)
    FRowHeights[static_cast<size_t>(i)] = StrToIntDef(FRowHeightList->Get(i), FDefaultRowHeight);
  Invalidate();
}

void TCustomGrid::SetColWidthList(TStrings* list) {
  // A null list is ignored; Assign changes the list, whose OnChange then copies the values into
  // the widths.
  if (list) FColWidthList->Assign(*list);
}

void TCustomGrid::SetRowHeightList(TStrings* list) {
  if (list) FRowHeightList->Assign(*list);
}

void TCustomGrid::ClampCurrent() {
  // The lower bound is the first non-fixed column, or the last column when all are fixed: with 3
  // columns, FFixedCols 1 and FCol 0, the result is 1. The selection collapses to the current
  // cell.
  FCol = std::clamp(FCol, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  FRow = std::clamp(FRow, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
  FSelection = {FCol, FRow, FCol, FRow};
}

void TCustomGrid::SetColCount(int count) {
  // At least one column remains. New columns take the default width, and fixed columns shrink to
  // leave one non-fixed column (4 fixed with a count of 3 become 2). SizeChanged receives the old
  // count after FColCount is already updated.
  count = std::max(count, 1);
  if (count == FColCount) return;
  const int old = FColCount;
  FColCount = count;
  FColWidths.resize(static_cast<size_t>(count), FDefaultColWidth);
  if (FFixedCols >= count) FFixedCols = count - 1;
  SizeChanged(old, FRowCount);
  ClampCurrent();
  SyncLists();
  Invalidate();
}

void TCustomGrid::SetRowCount(int count) {
  // Same steps as SetColCount, for rows.
  count = std::max(count, 1);
  if (count == FRowCount) return;
  const int old = FRowCount;
  FRowCount = count;
  FRowHeights.resize(static_cast<size_t>(count), FDefaultRowHeight);
  if (FFixedRows >= count) FFixedRows = count - 1;
  SizeChanged(FColCount, old);
  ClampCurrent();
  SyncLists();
  Invalidate();
}

void TCustomGrid::SetFixedCols(int count) {
  // Throws instead of clamping, because at least one non-fixed column must remain.
  if (count < 0 || count >= FColCount) throw EInvalidOperation("Fixed column count must be less than column count");
  FFixedCols = count;
  ClampCurrent();
}

void TCustomGrid::SetFixedRows(int count) {
  if (count < 0 || count >= FRowCount) throw EInvalidOperation("Fixed row count must be less than row count");
  FFixedRows = count;
  ClampCurrent();
}

void TCustomGrid::SetDefaultColWidth(int width) {
  FDefaultColWidth = width;
  // Resets every existing width, including widths set one by one.
  std::fill(FColWidths.begin(), FColWidths.end(), width);
  SyncLists();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  FDefaultRowHeight = height;
  std::fill(FRowHeights.begin(), FRowHeights.end(), height);
  SyncLists();
}

int TCustomGrid::ColWidths(int col) const {
  // Out-of-range columns report the default width, so CellRect can be asked about any index.
  return col >= 0 && col < FColCount ? FColWidths[static_cast<size_t>(col)] : FDefaultColWidth;
}

void TCustomGrid::SetColWidths(int col, int width) {
  // Out-of-range indexes are ignored.
  if (col < 0 || col >= FColCount) return;
  FColWidths[static_cast<size_t>(col)] = width;
  SyncLists();
  Invalidate();
}

int TCustomGrid::RowHeights(int row) const {
  return row >= 0 && row < FRowCount ? FRowHeights[static_cast<size_t>(row)] : FDefaultRowHeight;
}

void TCustomGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= FRowCount) return;
  FRowHeights[static_cast<size_t>(row)] = height;
  SyncLists();
  Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions options) {
  FOptions = options;
  // goAlwaysShowEditor with goEditing turns editor mode on; removing those options does not turn
  // it off.
  if (HasOption(goAlwaysShowEditor) && HasOption(goEditing)) FEditorMode = true;
  Invalidate();
}

void TCustomGrid::SetEditorMode(bool mode) { FEditorMode = mode && HasOption(goEditing); }

bool TCustomGrid::SelectCell(int col, int row) {
  bool allow = true;
  // allow starts true, and OnSelectCell can refuse the move by clearing it.
  OnSelectCell(this, col, row, allow);
  return allow;
}

bool TCustomGrid::FocusCell(int col, int row) {
  // Fixed and out-of-range cells are refused. OnSelectCell is asked only when the target differs
  // from the current cell, and a refused move changes nothing. With goRowSelect the selection
  // spans the row's non-fixed columns.
  if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount) return false;
  if ((col != FCol || row != FRow) && !SelectCell(col, row)) return false;
  FCol = col;
  FRow = row;
  FSelection = HasOption(goRowSelect) ? TGridRect{FFixedCols, row, FColCount - 1, row} : TGridRect{col, row, col, row};
  Invalidate();
  Click();
  return true;
}

TRect TCustomGrid::CellRect(int col, int row) const {
  int left = 0, top = 0;
  // Each position adds every preceding size plus one grid line: with widths of 64 and a line width
  // of 1, column 2 starts at 130.
  for (int c = 0; c < col; ++c) left += ColWidths(c) + FGridLineWidth;
  for (int r = 0; r < row; ++r) top += RowHeights(r) + FGridLineWidth;
  return Bounds(left, top, ColWidths(col), RowHeights(row));
}

bool TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = -1;
  row = -1;
  // A cell's hit area includes the grid line after it: with widths of 64 and a line width of 1, x
  // = 64 is in column 0 and x = 65 in column 1. A point past the last row or column gives false.
  for (int c = 0, left = 0; c < FColCount && col < 0; left += ColWidths(c) + FGridLineWidth, ++c)
    if (x >= left && x < left + ColWidths(c) + FGridLineWidth) col = c;
  for (int r = 0, top = 0; r < FRowCount && row < 0; top += RowHeights(r) + FGridLineWidth, ++r)
    if (y >= top && y < top + RowHeights(r) + FGridLineWidth) row = r;
  return col >= 0 && row >= 0;
}

std::string TCustomGrid::GetEditText(int col, int row) {
  std::string text;
  OnGetEditText(this, col, row, text);
  return text;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) { OnSetEditText(this, col, row, value); }

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::Paint() {
  for (int row = 0; row < FRowCount; ++row) {
    for (int col = 0; col < FColCount; ++col) {
      TGridDrawState state = 0;
      // Fixed cells never get gdSelected, and gdFocused also needs the control to hold the focus.
      if (col < FFixedCols || row < FFixedRows) state |= SetOf(gdFixed);
      const bool selected = col >= FSelection.Left && col <= FSelection.Right && row >= FSelection.Top &&
                            row <= FSelection.Bottom;
      if (selected && !(state & SetOf(gdFixed))) state |= SetOf(gdSelected);
      if (col == FCol && row == FRow && Focused()) state |= SetOf(gdFocused);
      DrawCell(col, row, CellRect(col, row), state);
    }
  }
}

uint32_t TCustomGrid::DialogCode() const {
  // Arrows are always wanted; Tab only with goTabs, characters only with goEditing.
  uint32_t code = DLGC_WANTARROWS;
  if (HasOption(goTabs)) code |= DLGC_WANTTAB;
  if (HasOption(goEditing)) code |= DLGC_WANTCHARS;
  return code;
}

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Targets start from the current cell, and FocusCell rejects those outside the grid or in fixed
  // cells, so Up on the first non-fixed row does nothing.
  int col = FCol, row = FRow;
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_HOME: col = FFixedCols; break;
    case VK_END: col = FColCount - 1; break;
    case VK_TAB:
      // Without goTabs, Tab returns with key untouched. With it, Tab past the last column goes to
      // the first non-fixed column of the next row, and Shift+Tab before the first non-fixed
      // column goes to the last column of the previous row.
      if (!HasOption(goTabs)) return;
      col += InShift(shift, ssShift) ? -1 : 1;
      if (col >= FColCount) {
        col = FFixedCols;
        ++row;
      } else if (col < FFixedCols) {
        col = FColCount - 1;
        --row;
      }
      break;
    default:
      return;
  }
  // The key is taken even when FocusCell refuses the move.
  key = 0;
  FocusCell(col, row);
}

void TCustomGrid::KeyPress(char32_t& key) {
  TCustomControl::KeyPress(key);
  if (key == 0 || !HasOption(goEditing)) return;
  if (key == U'\r') {
    // Enter toggles editor mode, except that with goAlwaysShowEditor it always stays on.
    SetEditorMode(!FEditorMode || HasOption(goAlwaysShowEditor));
    return;
  }
  // Edits work on the text from OnGetEditText and hand the result to OnSetEditText. Backspace
  // removes the last character, not one at a caret, and does nothing on empty text.
  std::string text = GetEditText(FCol, FRow);
  if (key == U'\b') {
    std::u32string chars = ToCodePoints(text);
    if (chars.empty()) return;
    chars.pop_back();
    text = FromCodePoints(chars);
  } else if (key >= U' ') {
    text += CharToUtf8(key);
  } else {
    return;
  }
  // Each accepted edit key turns editor mode on, even without goAlwaysShowEditor.
  FEditorMode = true;
  SetEditText(FCol, FRow, text);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  int col = 0, row = 0;
  // Only a left press on a cell moves the focus, and it does so before the base mouse handling
  // runs.
  if (button == mbLeft && MouseToCell(x, y, col, row)) FocusCell(col, row);
  TCustomControl::MouseDown(button, shift, x, y);
}
