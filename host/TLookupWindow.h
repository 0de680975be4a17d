#pragma once
// The desktop host's lookup window: the rows of a lookup table in a grid that a search line
// filters (every column, any case) and a column header sorts. Keyboard first: typing goes to the
// search line, Up/Down/Page Up/Page Down move through the rows, Enter takes the current row (or,
// when several may be chosen, the selected ones), Esc cancels; a double click takes a row.

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class TLookupWindow : public QDialog {
 public:
  using Rows = std::vector<std::vector<std::string>>;

  TLookupWindow(const std::string& title, const Rows& rows, bool multiSelect, QWidget* parent = nullptr);

  // The rows taken, in the order shown; empty when cancelled.
  Rows Chosen() const { return FChosen; }

  QLineEdit* Search() const { return FSearch; }
  QTableView* Grid() const { return FGrid; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Take();

  QLineEdit* FSearch;
  QTableView* FGrid;
  QStandardItemModel* FModel;
  QSortFilterProxyModel* FFilter;
  Rows FRows;
  Rows FChosen;
};
