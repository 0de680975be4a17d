#pragma once
// The list of a selection panel: a report-style list view whose rows are appended with AddRow,
// which adds the columns a row needs, pads every row to the same number of sub-items, removes
// neighbouring rows with equal captions (CheckDuplicate), keeps the rows sorted (Sorted) and sizes
// the columns to their texts (ColumnsAutoSize).
//
// Rows are compared column by column, letter case ignored and in the order of the process
// locale: SortColumn first, then the caption (unless SortColumn is 0), then column 1 (unless
// SortColumn is 1); column k >= 1 is a row's sub-item k - 1, empty when the row has fewer. A click
// on a column header sorts at once: the current SortColumn flips SortAscending, another column
// becomes SortColumn in ascending order.

#include <string>
#include <vector>

#include "SelectPanelTypes.h"
#include "TListView.h"

class TKirListView : public TListView {
 public:
  explicit TKirListView(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  // Appends one row: values[0] its caption, the others its sub-items. Answers false, keeping the
  // rows added before, when anything failed (an empty row is refused).
  bool AddRow(const std::vector<std::string>& values);

  bool GetColumnsAutoSize() const { return FColumnsAutoSize; }
  void SetColumnsAutoSize(bool autoSize) { FColumnsAutoSize = autoSize; }
  // Keeps the rows sorted; switching it on sorts them.
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TCheckDuplicate GetCheckDuplicate() const { return FCheckDuplicate; }
  void SetCheckDuplicate(TCheckDuplicate check) { FCheckDuplicate = check; }
  int GetSortColumn() const { return FSortColumn; }
  void SetSortColumn(int column);
  bool GetSortAscending() const { return FSortAscending; }
  void SetSortAscending(bool ascending);

  // < 0, 0, > 0 as row a goes before, with or after row b.
  int CompareRows(const TListItem& a, const TListItem& b) const;
  // Sorts the rows once.
  void SortRows();
  // Walking from the last row to the second, deletes a row whose caption equals the one before
  // (exactly, or letter case ignored).
  void RemoveDuplicates();
  // Each column as wide as "W" times the longest text of it, header included (East Asian wide
  // characters count twice).
  void AutoSizeColumns();
  // The user clicked the header of column `column`.
  void HeaderClicked(int column);
  // Replaces the rows and keeps them sorted when Sorted.
  void SetItems(TListItems* items);

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // The place a row of these texts takes in a sorted list: after every row not greater than it.
  int SortedPlace(const std::vector<std::string>& values) const;
  void AddMissingColumns(size_t count);
  void PadSubItems();

  bool FColumnsAutoSize = true;
  bool FSorted = false;
  TCheckDuplicate FCheckDuplicate = cd_None;
  int FSortColumn = 0;
  bool FSortAscending = true;
};

// The number of character cells a text takes: East Asian wide characters two, others one.
int TextCells(std::string_view text);
