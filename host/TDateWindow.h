#pragma once
// The desktop host's date shortcut: a calendar opened on a date (YYYYMMDD; today when that is no
// date). Arrow keys move the day, Page Up/Down the month, Enter takes, Esc cancels.

#include <QDialog>

#include <string>

class QCalendarWidget;

class TDateWindow : public QDialog {
 public:
  explicit TDateWindow(const std::string& date, QWidget* parent = nullptr);

  // The date taken, YYYYMMDD.
  std::string Chosen() const;
  QCalendarWidget* Calendar() const { return FCalendar; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCalendarWidget* FCalendar;
};
