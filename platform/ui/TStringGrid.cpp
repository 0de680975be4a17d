/*
 * Stores cell texts row-major in a vector of vectors that SizeChanged keeps at the grid's counts;
 * reads outside the grid give an empty string and writes there are ignored. Inserting and deleting
 * rows move the texts along with the count change, and edits store the text before the base grid
 * handles them.
 */
#include "TStringGrid.h"

#include <algorithm>

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TStringGrid::StaticClass();
}  // namespace

// Sizes the storage to the counts the base grid starts with.
TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { SizeChanged(0, 0); }

const ClassInfo& TStringGrid::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TStringGrid>("TStringGrid", TDrawGrid::StaticClass()).Build();
  return info;
}

// Existing texts keep their positions; new cells are empty and cells past the new counts are
// dropped.
void TStringGrid::SizeChanged(int, int) {
  FCells.resize(static_cast<size_t>(GetRowCount()));
  for (auto& row : FCells) row.resize(static_cast<size_t>(GetColCount()));
}

std::string TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return {};
  return FCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return;
  FCells[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  Invalidate();
}

std::vector<std::string> TStringGrid::Cols(int col) const {
  std::vector<std::string> texts;
  for (int row = 0; row < GetRowCount(); ++row) texts.push_back(Cells(col, row));
  return texts;
}

std::vector<std::string> TStringGrid::Rows(int row) const {
  std::vector<std::string> texts;
  for (int col = 0; col < GetColCount(); ++col) texts.push_back(Cells(col, row));
  return texts;
}

// `row` is clamped to 0..RowCount, so a row past the end appends. Dropping the last stored row and
// inserting an empty one at `row` moves the texts from `row` on down by one.
void TStringGrid::InsertRow(int row) {
  row = std::clamp(row, 0, GetRowCount());
  SetRowCount(GetRowCount() + 1);
  FCells.pop_back();
  FCells.insert(FCells.begin() + row, std::vector<std::string>(static_cast<size_t>(GetColCount())));
  Invalidate();
}

// Refused out of range or when only one row beyond the fixed rows remains. Example: 5 rows with 1
// fixed, deleting row 2 moves rows 3 and 4 up and leaves 4 rows.
void TStringGrid::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount() || GetRowCount() <= GetFixedRows() + 1) return;
  FCells.erase(FCells.begin() + row);
  FCells.emplace_back(static_cast<size_t>(GetColCount()));
  SetRowCount(GetRowCount() - 1);
}

// OnGetEditText may replace the text the editor starts with.
std::string TStringGrid::GetEditText(int col, int row) {
  std::string text = Cells(col, row);
  OnGetEditText(this, col, row, text);
  return text;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  SetCells(col, row, value);
  TDrawGrid::SetEditText(col, row, value);
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (GetDefaultDrawing()) GetCanvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
  TDrawGrid::DrawCell(col, row, rect, state);
}
