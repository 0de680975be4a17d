// The desktop host: the report form in real windows, driven by input events as a person would,
// gives what the headless host gives; its pictures per language match the references; the host's
// lookup window and date shortcut work from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>

#include "DesktopFixture.h"
#include "TDateWindow.h"
#include "TLookupWindow.h"

namespace {

template <class T>
T* Child(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// Typed as a person would: ASCII by keys, other characters committed by an input method.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(c));
      continue;
    }
    QInputMethodEvent commit;
    commit.setCommitString(QString(c));
    QApplication::sendEvent(widget, &commit);
  }
}

nlohmann::json StoredScenario(const std::string& name) {
  std::ifstream in(std::string(std::getenv("KW_SOURCE_DIR")) + "/host/scenarios/" + name);
  return nlohmann::json::parse(in);
}

}  // namespace

// The stored open-and-cancel job, done with keys and clicks: the same label, the system page
// reached with Ctrl+Tab, the print date focused by a click and typed into, then Cancel.
TEST(DesktopHost, ReportFormFilledThroughInputEndsAsHeadless) {
  TDesktopInstallation installation("936");
  std::string pageReached;
  std::string typed;
  bool editFocused = false;
  const nlohmann::json report = ShowReportForm(installation, [&](QWidget& form) {
    // A page not chosen yet has no widgets: they are made when the page first shows.
    auto systemPageShows = [&] {
      QWidget* systemPage = Child<QWidget>(form, "tsOption2");
      return systemPage && systemPage->isVisible();
    };
    EXPECT_EQ(Child<QLabel>(form, "lblToday"), nullptr);
    for (int i = 0; i < 8 && !systemPageShows(); ++i) QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    if (systemPageShows()) pageReached = "tsOption2";
    auto* today = Child<QLabel>(form, "lblToday");
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->text().toStdString(), "制表日期");
    auto* printDate = Child<QLineEdit>(form, "edPrintDate");
    ASSERT_NE(printDate, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(printDate, Qt::LeftButton);
    editFocused = printDate->hasFocus();
    QTest::keyClick(printDate, Qt::Key_Home);
    QTest::keyClicks(printDate, "20261201");
    typed = printDate->text().toStdString();
    auto* cancel = Child<QPushButton>(form, "btnCancel");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  EXPECT_EQ(pageReached, "tsOption2");
  EXPECT_TRUE(editFocused);
  EXPECT_NE(typed.find("2026"), std::string::npos) << typed;

  // The same job headless, shown modally as the window was.
  nlohmann::json scenario = StoredScenario("open-and-cancel.json");
  scenario["show"] = "modal";
  const TScenarioRun headless = RunScenario(installation.Installation(), scenario);
  ASSERT_EQ(headless.Status, 0) << headless.Errors;
  for (const char* fact : {"resultKind", "resultValue", "modalResult", "events", "freedByHost"})
    EXPECT_EQ(report.value(fact, nlohmann::json()), headless.Report.value(fact, nlohmann::json())) << fact;
}

// The form as first shown, in each language, against its reference picture; Esc then cancels it.
TEST(DesktopHost, ReportFormPicturesPerLanguage) {
  for (const char* language : {"936", "950", "437"}) {
    SCOPED_TRACE(language);
    TDesktopInstallation installation(language);
    std::string difference;
    const nlohmann::json report = ShowReportForm(installation, [&](QWidget& form) {
      QApplication::processEvents();
      difference = ComparePicture(form.grab().toImage(), std::string("report-form-") + language);
      QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(difference, "");
    EXPECT_EQ(report.value("modalResult", 0), 2) << "Esc did not cancel the form";
  }
}

TEST(DesktopHost, LookupWindowSearchesSortsAndTakesFromTheKeyboard) {
  DesktopPlugin();  // the application
  const TLookupWindow::Rows rows = {{"B002", "螺丝"}, {"A001", "螺母"}, {"C003", "垫片"}, {"A004", "弹簧垫片"}};
  struct Case {
    const char* typed;
    int downs;
    Qt::Key finish;
    TLookupWindow::Rows chosen;
  };
  const Case cases[] = {
      {"", 0, Qt::Key_Return, {{"A001", "螺母"}}},           // sorted by the first column
      {"", 2, Qt::Key_Return, {{"B002", "螺丝"}}},           // Down moves from the search line
      {"垫片", 1, Qt::Key_Return, {{"C003", "垫片"}}},        // the search matches any column
      {"a00", 0, Qt::Key_Enter, {{"A001", "螺母"}}},         // any case
      {"zzz", 0, Qt::Key_Return, {}},                        // nothing to take: stays open, Esc below
      {"", 0, Qt::Key_Escape, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TLookupWindow window("CMSMV 01", rows, false);
    window.show();
    TypeText(window.Search(), QString::fromUtf8(c.typed));
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(window.Search(), Qt::Key_Down);
    QTest::keyClick(window.Search(), c.finish);
    if (window.isVisible()) QTest::keyClick(window.Search(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Chosen(), c.chosen);
  }
}

TEST(DesktopHost, LookupWindowTakesEverySelectedRowWhenSeveralMayBeChosen) {
  DesktopPlugin();
  TLookupWindow window("BOMTD 01", {{"1", "x"}, {"2", "y"}, {"3", "z"}}, true);
  window.show();
  window.Grid()->selectAll();
  QTest::keyClick(window.Search(), Qt::Key_Return);
  EXPECT_EQ(window.Chosen(), (TLookupWindow::Rows{{"1", "x"}, {"2", "y"}, {"3", "z"}}));
}

TEST(DesktopHost, DateShortcutMovesByKeysAndTakesWithEnter) {
  DesktopPlugin();
  struct Case {
    const char* start;
    Qt::Key key;
    const char* chosen;
  };
  const Case cases[] = {
      {"20261231", Qt::Key_Right, "20270101"},
      {"20260301", Qt::Key_Left, "20260228"},
      {"20260115", Qt::Key_Down, "20260122"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    TDateWindow window(c.start);
    window.show();
    // The calendar's grid of days has the keyboard.
    auto* days = window.Calendar()->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, c.key);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.Chosen(), c.chosen);
  }
  // Not a date: the calendar opens on today.
  TDateWindow window("2026xx01");
  EXPECT_EQ(window.Chosen(), QDate::currentDate().toString("yyyyMMdd").toStdString());
}

TEST(DesktopHost, VersionNamesTheHostAndThePlugin) {
  TDesktopInstallation installation("936");
  const TProgramRun run = RunProgram(BuildFile("kwhost"), {"--version", "--plugin", BuildFile("libZELR07C.so")});
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_NE(run.Output.find("kwhost " KW_VERSION_TEXT "\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("libZELR07C.so 890607"), std::string::npos) << run.Output;
}
