#pragma once
// A string grid with settings per cell, per column and per row: alignment, font, hint and item
// list (cell settings first, then the column's, then the row's, then the grid's). Each column has
// an in-cell editor: plain text, text with a lookup button (OnEditButtonClick), a drop-down list
// of the cell's items, or a check box that stores one of two texts. Fonts and item lists are
// created when first asked for with the ...Needed calls; the plain getters answer nullptr until
// then, so that a pass over every cell changes only what was set.

#include <map>
#include <optional>
#include <memory>
#include <utility>

#include "TFont.h"
#include "TStringGrid.h"

enum TCellEditor : uint8_t { ceText, ceLookupButton, cePickList, ceCheckBox };

class TStringAlignGrid : public TStringGrid {
 public:
  explicit TStringAlignGrid(TComponent* owner);
  ~TStringAlignGrid() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment) { FAlignment = alignment; }
  void SetCellAlignment(int col, int row, TAlignment alignment);
  void SetColAlignment(int col, TAlignment alignment);
  void SetRowAlignment(int row, TAlignment alignment);
  // The alignment a cell is drawn with.
  TAlignment CellAlignment(int col, int row) const;

  std::string CellHint(int col, int row) const;
  void SetCellHint(int col, int row, const std::string& hint);

  TFont* CellFont(int col, int row) const;
  TFont* CellFontNeeded(int col, int row);
  TFont* ColFont(int col) const;
  TFont* ColFontNeeded(int col);
  TFont* FixedColFont(int col) const;
  TFont* FixedColFontNeeded(int col);
  TFont* RowFont(int row) const;
  TFont* RowFontNeeded(int row);
  TFont* FixedRowFont(int row) const;
  TFont* FixedRowFontNeeded(int row);
  // The font a cell is drawn with.
  const TFont& EffectiveFont(int col, int row) const;

  TStrings* CellItems(int col, int row) const;
  TStrings* CellItemsNeeded(int col, int row);
  TStrings* ColItems(int col) const;
  TStrings* ColItemsNeeded(int col);
  TStrings* RowItems(int row) const;
  TStrings* RowItemsNeeded(int row);
  // The items a cell's drop-down list offers; nullptr when none were set.
  TStrings* EffectiveItems(int col, int row) const;

  TCellEditor ColEditor(int col) const;
  void SetColEditor(int col, TCellEditor editor);
  // The two texts a check-box column stores (checked, unchecked).
  void SetCheckValues(int col, const std::string& checked, const std::string& unchecked);
  bool IsChecked(int col, int row) const;
  void SetChecked(int col, int row, bool checked);

  // The user's actions in the current cell's editor (need goEditing and a non-fixed cell): the
  // lookup button, choosing an item of the drop-down list (only its items), flipping a check box.
  // Each answers whether it acted; edited texts go through SetEditText.
  bool ClickEditButton();
  bool ChooseCellItem(const std::string& item);
  bool ToggleCheck();
  void ChooseItem(std::string_view item) override;

  void InsertRow(int row) override;
  void DeleteRow(int row) override;

  TNotifyEvent OnEditButtonClick;

 protected:
  void KeyPress(char32_t& key) override;
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

 private:
  using Cell = std::pair<int, int>;  // col, row
  struct CellSettings {
    std::optional<TAlignment> Alignment;
    std::string Hint;
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TStringList, TObjectFree> Items;
  };
  struct LineSettings {
    std::optional<TAlignment> Alignment;
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TFont> FixedFont;
    std::unique_ptr<TStringList, TObjectFree> Items;
  };
  struct ColumnEditor {
    TCellEditor Kind = ceText;
    std::string Checked = "Y";
    std::string Unchecked = "N";
  };
  bool EditableCell() const;
  // Moves the settings of rows from `row` on by `delta` rows (a row inserted or deleted).
  void ShiftRows(int row, int delta);

  TAlignment FAlignment = taLeftJustify;
  std::map<Cell, CellSettings> FCells;
  std::map<int, LineSettings> FCols;
  std::map<int, LineSettings> FRows;
  std::map<int, ColumnEditor> FEditors;
};

const EnumInfo& CellEditorEnum();
