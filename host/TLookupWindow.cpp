/*
 * Shows string rows in a read-only grid that a search line filters through a proxy model and a
 * column header sorts. Rows are copied into a standard item model, and each first cell is tagged
 * with its row's position in the rows given. Whatever order or filter the proxy applies, Take can
 * therefore map the selected proxy rows back to the caller's rows and copy them into FChosen
 * before accepting. One event filter, installed on both the search line and the grid, makes Enter
 * take rows and passes navigation keys from the search line to the grid.
 */
#include "TLookupWindow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// The row's place in the rows given, kept with its first cell.
constexpr int RowRole = Qt::UserRole + 1;

}  // namespace

TLookupWindow::TLookupWindow(const std::string& title, const Rows& rows, bool multiSelect, QWidget* parent)
    : QDialog(parent), FSearch(new QLineEdit(this)), FGrid(new QTableView(this)), FModel(new QStandardItemModel(this)),
      FFilter(new QSortFilterProxyModel(this)), FRows(rows) {
  setObjectName("LookupWindow");
  setWindowTitle(QString::fromStdString(title));
  FSearch->setObjectName("Search");
  FGrid->setObjectName("Grid");
  size_t columns = 0;
  // Ragged rows are allowed: the column count is the widest row, and shorter rows are padded with
  // empty cells. For example, rows {a,b} and {c} give two columns, and c's second cell is blank.
  for (const auto& row : rows) columns = std::max(columns, row.size());
  FModel->setColumnCount(static_cast<int>(columns));
  for (size_t r = 0; r < rows.size(); ++r) {
    QList<QStandardItem*> items;
    for (size_t c = 0; c < columns; ++c) {
      auto* item = new QStandardItem(c < rows[r].size() ? QString::fromStdString(rows[r][c]) : QString());
      item->setEditable(false);
      // Only column 0 carries the index, and Take reads it back from column 0 of the mapped source
      // row.
      if (c == 0) item->setData(static_cast<int>(r), RowRole);
      items.append(item);
    }
    FModel->appendRow(items);
  }
  FFilter->setSourceModel(FModel);
  // Key column -1 makes the search match text in any column.
  FFilter->setFilterKeyColumn(-1);
  FFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
  FGrid->setModel(FFilter);
  FGrid->setSortingEnabled(true);
  FGrid->sortByColumn(0, Qt::AscendingOrder);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->verticalHeader()->hide();
  // Preselecting the first visible row lets Enter take a row right after the window opens.
  if (FFilter->rowCount() > 0) FGrid->selectRow(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FSearch);
  layout->addWidget(FGrid);
  resize(560, 380);
  // Each change re-selects the first match, because the old selection may have been filtered out.
  connect(FSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    FFilter->setFilterFixedString(text);
    if (FFilter->rowCount() > 0) FGrid->selectRow(0);
  });
  connect(FGrid, &QTableView::doubleClicked, this, [this] { Take(); });
  FSearch->installEventFilter(this);
  FGrid->installEventFilter(this);
  FSearch->setFocus();
}

bool TLookupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Take();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Navigation keys typed in the search line are resent as a copy to the grid and swallowed,
      // so typing stays in the search line while the row moves. In the grid itself, false lets the
      // grid handle them normally.
      if (watched == FSearch) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(FGrid, &copy);
        return true;
      }
      return false;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

void TLookupWindow::Take() {
  std::set<int> shown;
  // The set orders proxy row numbers ascending and drops duplicates, so the chosen rows come out
  // in display order whatever order they were clicked in.
  for (const QModelIndex& index : FGrid->selectionModel()->selectedRows()) shown.insert(index.row());
  if (shown.empty() && FGrid->currentIndex().isValid()) shown.insert(FGrid->currentIndex().row());
  // With no selected or current row, Enter does nothing and the dialog stays open.
  if (shown.empty()) return;
  FChosen.clear();
  for (int row : shown) {
    // Maps the proxy row to the source row, then reads the stored original index, which survives
    // both sorting and filtering.
    const QModelIndex source = FFilter->mapToSource(FFilter->index(row, 0));
    FChosen.push_back(FRows[static_cast<size_t>(FModel->item(source.row(), 0)->data(RowRole).toInt())]);
  }
  accept();
}
