#pragma once
// A grid of cells with fixed (title) rows and columns, a current cell (Col, Row) and per-column
// widths and per-row heights. The user moves the current cell with the arrow keys, Home, End and
// (with goTabs) Tab, or by clicking; OnSelectCell may refuse a cell. With goEditing the current
// cell's text is edited: typed characters and Backspace change it through SetEditText.
// ColWidths and RowHeights are also reachable by name as lists of numbers, as descriptions store
// them.

#include <vector>

#include "ControlTypes.h"
#include "TCustomControl.h"
#include "TStringList.h"

enum TGridOption : uint8_t {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = uint32_t;  // set of TGridOption

enum TGridDrawStateFlag : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = uint32_t;

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

using TSelectCellEvent = TEvent<TObject*, int, int, bool&>;
using TDrawCellEvent = TEvent<TObject*, int, int, const TRect&, TGridDrawState>;
using TSetEditEvent = TEvent<TObject*, int, int, const std::string&>;
using TGetEditEvent = TEvent<TObject*, int, int, std::string&>;

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetColCount() const { return FColCount; }
  virtual void SetColCount(int count);
  int GetRowCount() const { return FRowCount; }
  virtual void SetRowCount(int count);
  int GetFixedCols() const { return FFixedCols; }
  void SetFixedCols(int count);
  int GetFixedRows() const { return FFixedRows; }
  void SetFixedRows(int count);
  int GetDefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int width);
  int GetDefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  TStrings* GetColWidthList() const { return FColWidthList.get(); }
  void SetColWidthList(TStrings* list);
  TStrings* GetRowHeightList() const { return FRowHeightList.get(); }
  void SetRowHeightList(TStrings* list);
  TGridOptions GetOptions() const { return FOptions; }
  void SetOptions(TGridOptions options);
  bool HasOption(TGridOption option) const { return (FOptions & SetOf(option)) != 0; }
  int GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int width) { FGridLineWidth = width; }
  bool GetDefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }
  TColor GetFixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor color) { FFixedColor = color; }

  int GetCol() const { return FCol; }
  void SetCol(int col) { FocusCell(col, FRow); }
  int GetRow() const { return FRow; }
  void SetRow(int row) { FocusCell(FCol, row); }
  TGridRect GetSelection() const { return FSelection; }
  bool GetEditorMode() const { return FEditorMode; }
  void SetEditorMode(bool mode);

  // Moves the current cell to a non-fixed cell when OnSelectCell allows; answers whether it moved.
  bool FocusCell(int col, int row);
  TRect CellRect(int col, int row) const;
  // The cell at a client point; false outside the cells.
  bool MouseToCell(int x, int y, int& col, int& row) const;

  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  // Paints the visible cells through DrawCell.
  void Paint() override;

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TSetEditEvent OnSetEditText;
  TGetEditEvent OnGetEditText;

 protected:
  virtual bool SelectCell(int col, int row);
  virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
  // The grid's size changed from the old counts; subclasses keep their per-cell data in step.
  virtual void SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {}
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  uint32_t DialogCode() const override;

 private:
  void WidthListChanged(TObject* sender);
  void HeightListChanged(TObject* sender);
  void SyncLists();
  void ClampCurrent();

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  TObjectPtr<TStringList> FColWidthList;
  TObjectPtr<TStringList> FRowHeightList;
  bool FSyncing = false;
  TGridOptions FOptions;
  int FGridLineWidth = 1;
  bool FDefaultDrawing = true;
  TColor FFixedColor = clBtnFace;
  int FCol = 1;
  int FRow = 1;
  TGridRect FSelection{1, 1, 1, 1};
  bool FEditorMode = false;
};

const EnumInfo& GridOptionEnum();
