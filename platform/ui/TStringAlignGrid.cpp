/*
 * Keeps optional alignment, hint, font and item-list settings in sparse maps keyed by cell, column
 * and row, and answers queries by falling back from cell to column to row to the grid. Editor
 * kinds and check texts are kept per column in FEditors. The in-cell actions check EditableCell
 * and the current column's kind before writing through SetEditText. Getters look entries up
 * without inserting, while setters and the ...Needed calls create entries with operator[]. Row
 * insertion and deletion renumber the cell and row maps after the base grid has changed its rows,
 * so settings stay with their rows.
 */
#include "TStringAlignGrid.h"

#include "ClassBuilder.h"
#include "ControlTypes.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TStringAlignGrid::StaticClass();

// Finds without inserting, so const getters leave the maps unchanged; nullptr when the key has no
// entry.
template <class Map, class Key>
auto* Lookup(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

TFont* NewFontLike(const TFont& model) {
  auto* font = new TFont;
  font->Assign(model);
  return font;
}
}  // namespace

const EnumInfo& CellEditorEnum() {
  static const EnumInfo info("TCellEditor", {"ceText", "ceLookupButton", "cePickList", "ceCheckBox"});
  return info;
}

TStringAlignGrid::TStringAlignGrid(TComponent* owner) : TStringGrid(owner) {}

TStringAlignGrid::~TStringAlignGrid() = default;

const ClassInfo& TStringAlignGrid::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TStringAlignGrid>("TStringAlignGrid", TStringGrid::StaticClass())
          .Enum("Alignment", &TStringAlignGrid::GetAlignment, &TStringAlignGrid::SetAlignment, TextAlignmentEnum(),
                taLeftJustify)
          .Event("OnEditButtonClick", &TStringAlignGrid::OnEditButtonClick)
          .Build();
  return info;
}

// operator[] creates the entry when it is absent, with its other settings unset.
void TStringAlignGrid::SetCellAlignment(int col, int row, TAlignment alignment) { FCells[{col, row}].Alignment = alignment; }
void TStringAlignGrid::SetColAlignment(int col, TAlignment alignment) { FCols[col].Alignment = alignment; }
void TStringAlignGrid::SetRowAlignment(int row, TAlignment alignment) { FRows[row].Alignment = alignment; }

// The first level that has a value wins. Example: column 2 right-justified and row 5 centred, with
// nothing set on cell (2,5), gives right-justified.
TAlignment TStringAlignGrid::CellAlignment(int col, int row) const {
  if (const auto* cell = Lookup(FCells, Cell{col, row}); cell && cell->Alignment) return *cell->Alignment;
  if (const auto* column = Lookup(FCols, col); column && column->Alignment) return *column->Alignment;
  if (const auto* line = Lookup(FRows, row); line && line->Alignment) return *line->Alignment;
  return FAlignment;
}

// Hints do not fall back to the column or row; a cell without an entry gives an empty string.
std::string TStringAlignGrid::CellHint(int col, int row) const {
  const auto* cell = Lookup(FCells, Cell{col, row});
  return cell ? cell->Hint : std::string();
}

void TStringAlignGrid::SetCellHint(int col, int row, const std::string& hint) { FCells[{col, row}].Hint = hint; }

TFont* TStringAlignGrid::CellFont(int col, int row) const {
  const auto* cell = Lookup(FCells, Cell{col, row});
  return cell ? cell->Font.get() : nullptr;
}

// A new cell font copies the font the cell is drawn with now, so creating it changes nothing
// visible. The entry already exists with an empty Font, so EffectiveFont skips the cell level
// here.
TFont* TStringAlignGrid::CellFontNeeded(int col, int row) {
  auto& font = FCells[{col, row}].Font;
  if (!font) font.reset(NewFontLike(EffectiveFont(col, row)));
  return font.get();
}

TFont* TStringAlignGrid::ColFont(int col) const {
  const auto* line = Lookup(FCols, col);
  return line ? line->Font.get() : nullptr;
}

// Column, row and fixed fonts start as copies of the grid font, not of another level.
TFont* TStringAlignGrid::ColFontNeeded(int col) {
  auto& font = FCols[col].Font;
  if (!font) font.reset(NewFontLike(*GetFont()));
  return font.get();
}

TFont* TStringAlignGrid::FixedColFont(int col) const {
  const auto* line = Lookup(FCols, col);
  return line ? line->FixedFont.get() : nullptr;
}

TFont* TStringAlignGrid::FixedColFontNeeded(int col) {
  auto& font = FCols[col].FixedFont;
  if (!font) font.reset(NewFontLike(*GetFont()));
  return font.get();
}

TFont* TStringAlignGrid::RowFont(int row) const {
  const auto* line = Lookup(FRows, row);
  return line ? line->Font.get() : nullptr;
}

TFont* TStringAlignGrid::RowFontNeeded(int row) {
  auto& font = FRows[row].Font;
  if (!font) font.reset(NewFontLike(*GetFont()));
  return font.get();
}

TFont* TStringAlignGrid::FixedRowFont(int row) const {
  const auto* line = Lookup(FRows, row);
  return line ? line->FixedFont.get() : nullptr;
}

TFont* TStringAlignGrid::FixedRowFontNeeded(int row) {
  auto& font = FRows[row].FixedFont;
  if (!font) font.reset(NewFontLike(*GetFont()));
  return font.get();
}

// A cell is fixed when its column or its row is fixed; fixed cells use the FixedFont of their
// column and row, others the plain Font. Example: with one fixed column, cell (0,3) tries its own
// font, FixedColFont(0), FixedRowFont(3), then the grid font, never ColFont(0).
const TFont& TStringAlignGrid::EffectiveFont(int col, int row) const {
  const bool fixed = col < GetFixedCols() || row < GetFixedRows();
  if (TFont* font = CellFont(col, row)) return *font;
  if (TFont* font = fixed ? FixedColFont(col) : ColFont(col)) return *font;
  if (TFont* font = fixed ? FixedRowFont(row) : RowFont(row)) return *font;
  return *GetFont();
}

TStrings* TStringAlignGrid::CellItems(int col, int row) const {
  const auto* cell = Lookup(FCells, Cell{col, row});
  return cell ? cell->Items.get() : nullptr;
}

TStrings* TStringAlignGrid::CellItemsNeeded(int col, int row) {
  auto& items = FCells[{col, row}].Items;
  if (!items) items.reset(new TStringList);
  return items.get();
}

TStrings* TStringAlignGrid::ColItems(int col) const {
  const auto* line = Lookup(FCols, col);
  return line ? line->Items.get() : nullptr;
}

TStrings* TStringAlignGrid::ColItemsNeeded(int col) {
  auto& items = FCols[col].Items;
  if (!items) items.reset(new TStringList);
  return items.get();
}

TStrings* TStringAlignGrid::RowItems(int row) const {
  const auto* line = Lookup(FRows, row);
  return line ? line->Items.get() : nullptr;
}

TStrings* TStringAlignGrid::RowItemsNeeded(int row) {
  auto& items = FRows[row].Items;
  if (!items) items.reset(new TStringList);
  return items.get();
}

// There is no grid-level list, so the result is nullptr when cell, column and row all have none.
TStrings* TStringAlignGrid::EffectiveItems(int col, int row) const {
  if (TStrings* items = CellItems(col, row)) return items;
  if (TStrings* items = ColItems(col)) return items;
  return RowItems(row);
}

TCellEditor TStringAlignGrid::ColEditor(int col) const {
  const auto* editor = Lookup(FEditors, col);
  return editor ? editor->Kind : ceText;
}

void TStringAlignGrid::SetColEditor(int col, TCellEditor editor) { FEditors[col].Kind = editor; }

void TStringAlignGrid::SetCheckValues(int col, const std::string& checked, const std::string& unchecked) {
  FEditors[col].Checked = checked;
  FEditors[col].Unchecked = unchecked;
}

// True only in a check-box column whose text equals the checked text exactly; any other text
// counts as unchecked.
bool TStringAlignGrid::IsChecked(int col, int row) const {
  const auto* editor = Lookup(FEditors, col);
  return editor && editor->Kind == ceCheckBox && Cells(col, row) == editor->Checked;
}

// Writes with SetCells rather than SetEditText, whatever the column's kind; a column without an
// entry gets one with the default texts.
void TStringAlignGrid::SetChecked(int col, int row, bool checked) {
  const ColumnEditor& editor = FEditors[col];
  SetCells(col, row, checked ? editor.Checked : editor.Unchecked);
}

bool TStringAlignGrid::EditableCell() const {
  return HasOption(goEditing) && GetCol() >= GetFixedCols() && GetRow() >= GetFixedRows();
}

bool TStringAlignGrid::ClickEditButton() {
  if (!EditableCell() || ColEditor(GetCol()) != ceLookupButton) return false;
  OnEditButtonClick(this);
  return true;
}

// Only an item found in the effective list is accepted, and the text written is the list's own
// entry at the found index.
bool TStringAlignGrid::ChooseCellItem(const std::string& item) {
  if (!EditableCell() || ColEditor(GetCol()) != cePickList) return false;
  TStrings* items = EffectiveItems(GetCol(), GetRow());
  const int index = items ? items->IndexOf(item) : -1;
  if (index < 0) return false;
  SetEditText(GetCol(), GetRow(), items->Get(index));
  return true;
}

// The editor entry exists here because ColEditor returned ceCheckBox. A text matching neither
// value counts as unchecked, so it becomes the checked text.
bool TStringAlignGrid::ToggleCheck() {
  if (!EditableCell() || ColEditor(GetCol()) != ceCheckBox) return false;
  const ColumnEditor& editor = FEditors[GetCol()];
  SetEditText(GetCol(), GetRow(), IsChecked(GetCol(), GetRow()) ? editor.Unchecked : editor.Checked);
  return true;
}

void TStringAlignGrid::ChooseItem(std::string_view item) {
  if (!ChooseCellItem(std::string(item)))
    throw EInvalidOperation(GetName() + " cannot choose '" + std::string(item) + "' in the current cell");
}

// The key is tested after the base call, so an event handler that changes it decides whether a
// space toggles.
void TStringAlignGrid::KeyPress(char32_t& key) {
  const TCellEditor editor = ColEditor(GetCol());
  if (editor == ceCheckBox || editor == cePickList) {
    TCustomControl::KeyPress(key);  // the events only: these editors take no typing
    if (key == U' ' && editor == ceCheckBox) ToggleCheck();
    return;
  }
  TStringGrid::KeyPress(key);
}

// The canvas font is set before the base draws the text, so each cell is drawn with its resolved
// font.
void TStringAlignGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  GetCanvas()->Font()->Assign(EffectiveFont(col, row));
  TStringGrid::DrawCell(col, row, rect, state);
}

// Builds new maps instead of renaming keys in place, where a shifted key could collide with an
// entry not yet moved. With a positive delta every entry at or past `row` moves down; with a
// negative delta the entries of `row` itself are dropped. Example: deleting row 3 discards its
// settings and renumbers row 4 to 3. Columns and editors are untouched.
void TStringAlignGrid::ShiftRows(int row, int delta) {
  std::map<Cell, CellSettings> cells;
  for (auto& [key, settings] : FCells) {
    if (key.second < row) {
      cells.emplace(key, std::move(settings));
    } else if (delta > 0 || key.second != row) {
      cells.emplace(Cell{key.first, key.second + delta}, std::move(settings));
    }
  }
  FCells = std::move(cells);
  std::map<int, LineSettings> rows;
  for (auto& [key, settings] : FRows) {
    if (key < row) {
      rows.emplace(key, std::move(settings));
    } else if (delta > 0 || key != row) {
      rows.emplace(key + delta, std::move(settings));
    }
  }
  FRows = std::move(rows);
}

void TStringAlignGrid::InsertRow(int row) {
  TStringGrid::InsertRow(row);
  ShiftRows(row, 1);
}

// The base may refuse (row out of range, or no row beyond the fixed ones would remain), so
// settings shift only when the count actually dropped.
void TStringAlignGrid::DeleteRow(int row) {
  const int count = GetRowCount();
  TStringGrid::DeleteRow(row);
  if (GetRowCount() < count) ShiftRows(row, -1);
}
