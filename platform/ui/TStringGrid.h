#pragma once
// A grid that keeps a text per cell (Cells). Editing a cell stores the text and fires
// OnSetEditText. Rows can be inserted and deleted with their texts.

#include <string>
#include <vector>

#include "TDrawGrid.h"

class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Empty outside the grid; setting outside the grid does nothing.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  // The texts of a column or a row.
  std::vector<std::string> Cols(int col) const;
  std::vector<std::string> Rows(int row) const;
  // Inserts an empty row before `row` (RowCount grows) / removes `row` (RowCount shrinks).
  virtual void InsertRow(int row);
  virtual void DeleteRow(int row);

  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void SizeChanged(int oldColCount, int oldRowCount) override;

 private:
  std::vector<std::vector<std::string>> FCells;  // [row][col]
};
