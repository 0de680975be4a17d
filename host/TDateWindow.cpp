/*
 * A modal calendar dialog that opens on a YYYYMMDD date and returns the selected day in the same
 * format once the user accepts it.
 */
#include "TDateWindow.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

TDateWindow::TDateWindow(const std::string& date, QWidget* parent) : QDialog(parent), FCalendar(new QCalendarWidget(this)) {
  setObjectName("DateWindow");
  FCalendar->setObjectName("Calendar");
  const QDate start = QDate::fromString(QString::fromStdString(date), "yyyyMMdd");
  // A text that is not a real date in the yyyyMMdd pattern opens the calendar on today instead.
  FCalendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
  FCalendar->setGridVisible(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FCalendar);
  // Double-click or Enter inside the calendar accepts the dialog.
  connect(FCalendar, &QCalendarWidget::activated, this, &QDialog::accept);
  FCalendar->setFocus();
}

std::string TDateWindow::Chosen() const { return FCalendar->selectedDate().toString("yyyyMMdd").toStdString(); }

void TDateWindow::keyPressEvent(QKeyEvent* event) {
  // Both Return and keypad Enter accept, and other keys keep the dialog's own handling, so Esc
  // still rejects.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
