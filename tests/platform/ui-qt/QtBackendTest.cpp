// The framework's controls shown through the Qt widget library: input events reach the controls
// as the automation API's actions do (same events, same order), the widgets show the controls'
// state, modal loops and message dialogs run Qt's loop and deliver posted messages, owner-painted
// controls take clicks where they paint, and text is measured with real fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Automation.h"
#include "BackendBridge.h"
#include "Dialogs.h"
#include "MessageQueue.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TFont.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListColumn.h"
#include "TListColumns.h"
#include "TListItem.h"
#include "TListItems.h"
#include "TListView.h"
#include "TMenuItem.h"
#include "TPanel.h"
#include "TPopupMenu.h"
#include "TSplitter.h"
#include "TToolBar.h"
#include "TToolButton.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {

// The bridge to the widget library, made once: the Qt application lives as long as the program.
BackendBridge& Bridge() {
  static BackendBridge* const bridge = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string error;
    std::unique_ptr<BackendBridge> loaded = BackendBridge::Load("libkw_ui_qt.so", error);
    if (!loaded) throw std::runtime_error(error);
    return loaded.release();
  }();
  return *bridge;
}

// Installs the bridge for a test and the defaults again afterwards.
class QtBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SetBackend(&Bridge()); }
  void TearDown() override {
    delete FForm;
    QApplication::processEvents();
    SetBackend(nullptr);
  }

  template <class T>
  T* Add(const char* name, TWinControl* parent, int left, int top, int width, int height) {
    auto* control = new T(FForm);
    control->SetName(name);
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
  }

  // A form with two edits, a check box, a combo box and a button, whose events are logged.
  TForm& MakeForm() {
    FForm = new TForm(nullptr);
    FForm->SetName("frmQt");
    FForm->SetBounds(10, 10, 320, 220);
    FForm->SetKeyPreview(true);
    FForm->OnKeyDown = TKeyEvent([this](TObject*, uint16_t& key, TShiftState) {
      if (key == VK_F2 || key == VK_RETURN) Log.push_back("FormKeyDown " + std::to_string(key));
    });
    auto* first = Add<TEdit>("edFirst", FForm, 8, 8, 120, 21);
    auto* second = Add<TEdit>("edSecond", FForm, 8, 36, 120, 21);
    auto* check = Add<TCheckBox>("chkFlag", FForm, 8, 64, 120, 17);
    check->SetCaption("Flag");
    auto* combo = Add<TComboBox>("cboKind", FForm, 8, 90, 120, 21);
    combo->SetStyle(csDropDownList);
    for (const char* item : {"Alpha", "Beta", "Gamma"}) combo->GetItems()->Add(item);
    auto* ok = Add<TButton>("btnOk", FForm, 8, 120, 75, 25);
    ok->SetCaption("OK");
    for (TWinControl* control : std::initializer_list<TWinControl*>{first, second, check, combo, ok}) {
      const std::string name = control->GetName();
      control->OnEnter = TNotifyEvent([this, name](TObject*) { Log.push_back("Enter " + name); });
      control->OnExit = TNotifyEvent([this, name](TObject*) { Log.push_back("Exit " + name); });
    }
    for (TCustomEdit* edit : {static_cast<TCustomEdit*>(first), static_cast<TCustomEdit*>(second)})
      edit->OnChange = TNotifyEvent([this, edit](TObject*) { Log.push_back("Change " + edit->GetText()); });
    check->OnClick = TNotifyEvent([this, check](TObject*) { Log.push_back(std::string("Click ") + (check->GetChecked() ? "on" : "off")); });
    combo->OnChange = TNotifyEvent([this, combo](TObject*) { Log.push_back("Chose " + combo->GetText()); });
    ok->OnClick = TNotifyEvent([this](TObject*) { Log.push_back("OkClick"); });
    return *FForm;
  }

  QWidget& Window() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == "frmQt" && window->isVisible()) return *window;
    throw std::runtime_error("the form's window is not shown");
  }
  template <class T>
  T& Widget(const char* name) {
    T* widget = Window().findChild<T*>(name);
    if (!widget) throw std::runtime_error(std::string("no widget ") + name);
    return *widget;
  }

  // The lines of the log that begin with `what`, taken out of it with the rest (a click also
  // moves the focus, which the log records too).
  std::vector<std::string> Logged(const std::string& what) {
    std::vector<std::string> lines;
    for (const std::string& line : Log)
      if (line.starts_with(what)) lines.push_back(line);
    Log.clear();
    return lines;
  }

  TForm* FForm = nullptr;
  std::vector<std::string> Log;
};

// One action of a person, done headless through the automation API or as Qt input events.
struct Action {
  enum Kind { Click, Type, Key, Choose } What;
  const char* Target;
  std::string Text;  // typed text, or the item chosen
  uint16_t Vk = 0;
  TShiftState Shift = NoShift;
};

Qt::Key QtKeyOf(uint16_t vk) {
  switch (vk) {
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_F2: return Qt::Key_F2;
    case VK_BACK: return Qt::Key_Backspace;
    default: return Qt::Key_unknown;
  }
}

}  // namespace

// Fontconfig keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// The same actions headless and through the widgets give the same events in the same order and
// leave the controls in the same state.
TEST_F(QtBackendTest, InputEventsActAsTheAutomationDoes) {
  const std::vector<std::pair<const char*, std::vector<Action>>> scripts = {
      {"typing and Tab",
       {{Action::Click, "edFirst", ""}, {Action::Type, "edFirst", "ab1"}, {Action::Key, "", "", VK_TAB},
        {Action::Type, "edSecond", "Z"}, {Action::Key, "", "", VK_BACK}}},
      {"Shift+Tab goes back",
       {{Action::Click, "edSecond", ""}, {Action::Key, "", "", VK_TAB, SetOf(ssShift)}}},
      {"key preview sees F2 and Enter",
       {{Action::Click, "edFirst", ""}, {Action::Key, "", "", VK_F2}, {Action::Key, "", "", VK_RETURN}}},
      {"check box, combo box and button",
       {{Action::Click, "chkFlag", ""}, {Action::Click, "chkFlag", ""}, {Action::Choose, "cboKind", "Beta"},
        {Action::Click, "btnOk", ""}}},
  };
  for (const auto& [name, actions] : scripts) {
    SCOPED_TRACE(name);
    // Headless first.
    SetBackend(nullptr);
    MakeForm().Show();
    {
      Automation automation;
      for (const Action& a : actions) {
        if (a.What == Action::Click) automation.Click(std::string("frmQt.") + a.Target);
        if (a.What == Action::Type) {
          for (char32_t c : std::u32string(a.Text.begin(), a.Text.end())) {
            const uint16_t vk = c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 'a' + 'A') : static_cast<uint16_t>(c);
            automation.PressKey(vk, c >= 'A' && c <= 'Z' ? SetOf(ssShift) : NoShift);
          }
        }
        if (a.What == Action::Key) automation.PressKey(a.Vk, a.Shift);
        if (a.What == Action::Choose) automation.ChooseItem(std::string("frmQt.") + a.Target, a.Text);
      }
    }
    const std::vector<std::string> headless = Log;
    const std::string headlessText = FForm->FindComponent("edFirst") ? static_cast<TEdit*>(FForm->FindComponent("edFirst"))->GetText() : "";
    delete FForm;
    FForm = nullptr;
    Log.clear();

    SetBackend(&Bridge());
    MakeForm().Show();
    for (const Action& a : actions) {
      if (a.What == Action::Click) QTest::mouseClick(Window().findChild<QWidget*>(a.Target), Qt::LeftButton);
      if (a.What == Action::Type) QTest::keyClicks(Window().findChild<QWidget*>(a.Target), QString::fromStdString(a.Text));
      if (a.What == Action::Key) {
        const bool back = InShift(a.Shift, ssShift) && a.Vk == VK_TAB;
        QTest::keyClick(&Window(), back ? Qt::Key_Backtab : QtKeyOf(a.Vk), back ? Qt::ShiftModifier : Qt::NoModifier);
      }
      if (a.What == Action::Choose) {
        auto& combo = Widget<QComboBox>(a.Target);
        emit combo.activated(combo.findText(QString::fromStdString(a.Text)));  // picked from its list
      }
    }
    EXPECT_EQ(Log, headless);
    EXPECT_EQ(Widget<QLineEdit>("edFirst").text().toStdString(), headlessText);
    delete FForm;
    FForm = nullptr;
    Log.clear();
  }
}

TEST_F(QtBackendTest, WidgetsShowWhatCodeSetsOnTheControls) {
  TForm& form = MakeForm();
  form.Show();
  auto* edit = static_cast<TEdit*>(form.FindComponent("edFirst"));
  auto* check = static_cast<TCheckBox*>(form.FindComponent("chkFlag"));
  auto* combo = static_cast<TComboBox*>(form.FindComponent("cboKind"));
  edit->SetText("组合单");
  check->SetChecked(true);
  combo->SetItemIndex(2);
  edit->SetEnabled(false);
  combo->GetItems()->Add("Delta");
  EXPECT_EQ(Widget<QLineEdit>("edFirst").text().toStdString(), "组合单");
  EXPECT_FALSE(Widget<QLineEdit>("edFirst").isEnabled());
  EXPECT_TRUE(Widget<QCheckBox>("chkFlag").isChecked());
  EXPECT_EQ(Widget<QComboBox>("cboKind").currentIndex(), 2);
  EXPECT_EQ(Widget<QComboBox>("cboKind").count(), 4);
  // A window made again shows the control's state, not the defaults.
  edit->DestroyHandle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Window().findChild<QLineEdit*>("edFirst"), nullptr);
  edit->HandleNeeded();
  EXPECT_EQ(Widget<QLineEdit>("edFirst").text().toStdString(), "组合单");
}

// A label has no window of its own: its widget follows it, and goes with it.
TEST_F(QtBackendTest, LabelsFollowTheirControl) {
  TForm& form = MakeForm();
  auto* label = new TLabel(&form);
  label->SetName("lblNote");
  label->SetParent(&form);
  label->SetCaption("&Note");
  form.Show();
  QApplication::processEvents();
  ASSERT_NE(Window().findChild<QWidget*>("lblNote"), nullptr);
  label->SetCaption("Changed");
  label->SetLeft(50);
  Bridge().ProcessEvents();
  auto* shown = Window().findChild<QWidget*>("lblNote");
  EXPECT_EQ(shown->property("text").toString().toStdString(), "Changed");
  EXPECT_EQ(shown->x(), 50);
  delete label;
  Bridge().ProcessEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Window().findChild<QWidget*>("lblNote"), nullptr);
}

// A modal form runs Qt's loop: a message dialog over it is a real modal window answered by its
// button, and a message posted to the form is delivered while the loop runs.
TEST_F(QtBackendTest, ModalLoopsRunQtAndDeliverPostedMessages) {
  TForm& form = MakeForm();
  int answer = -1;
  static_cast<TButton*>(form.FindComponent("btnOk"))->OnClick =
      TNotifyEvent([&](TObject*) { answer = MessageDlg("Delete the row?", mtConfirmation, mbYesNo); });
  // The click waits in the dialog's loop until it is answered, so the answer comes from a timer
  // of its own (a timer does not fire again while its handler runs).
  QTimer::singleShot(20, [&] { QTest::mouseClick(&Widget<QPushButton>("btnOk"), Qt::LeftButton); });
  QTimer answering;
  QObject::connect(&answering, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->findChild<QPushButton*>("Yes")) {
        QTest::mouseClick(window->findChild<QPushButton*>("Yes"), Qt::LeftButton);
        return;
      }
    if (answer != -1 && form.GetModalResult() == mrNone) PostMessage(&form, WM_CLOSE);
  });
  answering.start(20);
  const TModalResult result = form.ShowModal();
  EXPECT_EQ(answer, mrYes);
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(form.GetVisible());
}

// Page-control tabs are painted on our canvas: a click where a tab is painted turns the page.
TEST_F(QtBackendTest, OwnerPaintedTabsTakeClicksWhereTheyArePainted) {
  TForm& form = MakeForm();
  auto* pages = Add<TPageControl>("pgMain", &form, 140, 8, 170, 120);
  for (const char* caption : {"First", "Second"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetName(std::string("ts") + caption);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  pages->SetActivePageIndex(0);
  form.Show();
  Bridge().ProcessEvents();
  QWidget& shown = Widget<QWidget>("pgMain");
  const TRect tab = pages->TabRect(1);
  QTest::mouseClick(&shown, Qt::LeftButton, Qt::NoModifier, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  EXPECT_EQ(pages->GetActivePageIndex(), 1);
  EXPECT_TRUE(Widget<QWidget>("tsSecond").isVisible());
  EXPECT_FALSE(Widget<QWidget>("tsFirst").isVisible());
}

// Hidden controls, and those on pages not chosen, get their widgets when they first show, with
// the state code gave them meanwhile; a page left keeps its widgets.
TEST_F(QtBackendTest, HiddenControlsGetTheirWidgetsWhenTheyFirstShow) {
  TForm& form = MakeForm();
  auto* pages = Add<TPageControl>("pgMain", &form, 140, 8, 170, 120);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"First", "Second"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetName(std::string("ts") + caption);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  pages->SetActivePageIndex(0);
  auto* later = Add<TEdit>("edLater", sheets[1], 4, 4, 100, 21);
  auto* note = new TLabel(&form);
  note->SetName("lblLater");
  note->SetParent(sheets[1]);
  note->SetCaption("Later");
  auto* hidden = Add<TEdit>("edHidden", &form, 8, 150, 100, 21);
  hidden->SetVisible(false);
  form.Show();
  Bridge().ProcessEvents();
  for (const char* name : {"tsSecond", "edLater", "lblLater", "edHidden"})
    EXPECT_EQ(Window().findChild<QWidget*>(name), nullptr) << name;

  later->SetText("set while hidden");
  later->SetEnabled(false);
  pages->SetActivePageIndex(1);
  hidden->SetVisible(true);
  Bridge().ProcessEvents();
  EXPECT_EQ(Widget<QLineEdit>("edLater").text().toStdString(), "set while hidden");
  EXPECT_FALSE(Widget<QLineEdit>("edLater").isEnabled());
  EXPECT_TRUE(Widget<QLineEdit>("edLater").isVisible());
  EXPECT_EQ(Widget<QWidget>("edLater").parentWidget()->objectName().toStdString(), "tsSecond");
  EXPECT_EQ(Widget<QWidget>("lblLater").property("text").toString().toStdString(), "Later");
  EXPECT_TRUE(Widget<QLineEdit>("edHidden").isVisible());
  EXPECT_EQ(Widget<QWidget>("edHidden").geometry(), QRect(8, 150, 100, 21));

  pages->SetActivePageIndex(0);
  Bridge().ProcessEvents();
  EXPECT_FALSE(Widget<QWidget>("tsSecond").isVisible());
  later->SetText("changed");
  EXPECT_EQ(Widget<QLineEdit>("edLater").text().toStdString(), "changed");
}

// A list view in the report style shows its columns' header; other styles hide it. A click on a
// column's caption reaches the list view as a header click.
TEST_F(QtBackendTest, ReportListViewsShowTheirColumnHeader) {
  TForm& form = MakeForm();
  auto* list = Add<TListView>("lvRows", &form, 140, 8, 170, 120);
  list->GetColumns()->Add()->SetCaption("Name");
  list->GetColumns()->Add()->SetCaption("Created");
  list->GetColumns()->Items(0)->SetWidth(70);
  TListItem* item = list->GetItems()->Add();
  item->SetCaption("beta");
  item->SubItems()->Add("20050102");
  std::vector<std::string> clicked;
  list->OnColumnClick = TLVColumnClickEvent([&](TObject*, TListColumn* column) { clicked.push_back(column->GetCaption()); });
  form.Show();
  Bridge().ProcessEvents();
  auto& view = Widget<QTreeWidget>("lvRows");
  EXPECT_TRUE(view.isHeaderHidden());  // icons by default

  list->SetViewStyle(vsReport);
  Bridge().ProcessEvents();
  ASSERT_FALSE(view.isHeaderHidden());
  EXPECT_EQ(view.headerItem()->text(0).toStdString(), "Name");
  EXPECT_EQ(view.headerItem()->text(1).toStdString(), "Created");
  EXPECT_EQ(view.header()->sectionSize(0), 70);
  EXPECT_EQ(view.topLevelItem(0)->text(1).toStdString(), "20050102");
  QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(view.header()->sectionPosition(1) + 10, view.header()->height() / 2));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Created"}));

  list->GetColumns()->Items(1)->SetCaption("Made");
  list->SetShowColumnHeaders(false);
  Bridge().ProcessEvents();
  EXPECT_EQ(view.headerItem()->text(1).toStdString(), "Made");
  EXPECT_TRUE(view.isHeaderHidden());
}

// A popup menu shows as a Qt menu with the entries' captions, shortcuts and states; the entry
// chosen is clicked through the menu item, and a sub-menu's entries are reached too.
TEST_F(QtBackendTest, PopupMenusShowAsQtMenusAndClickTheEntryChosen) {
  TForm& form = MakeForm();
  auto* list = Add<TListView>("lvRows", &form, 140, 8, 170, 120);
  auto* menu = new TPopupMenu(&form);
  auto entry = [&](TMenuItem* parent, const char* caption) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    parent->Add(item);
    item->OnClick = TNotifyEvent([this, caption](TObject*) { Log.push_back(std::string("Chose ") + caption); });
    return item;
  };
  entry(menu->GetItems(), "&Open")->SetShortCut(0x4000 | 'O');
  entry(menu->GetItems(), "-");
  entry(menu->GetItems(), "Delete")->SetEnabled(false);
  entry(menu->GetItems(), "Hidden")->SetVisible(false);
  TMenuItem* view = entry(menu->GetItems(), "View");
  entry(view, "Large")->SetChecked(true);
  entry(view, "Report");
  list->SetPopupMenu(menu);
  form.Show();
  Bridge().ProcessEvents();

  struct Case {
    std::vector<const char*> Path;  // captions of the entries clicked, into sub-menus
    std::vector<std::string> Log;
  };
  const std::vector<Case> cases = {
      {{"&Open"}, {"Chose &Open"}},
      {{"View", "Report"}, {"Chose Report"}},
      {{}, {}},  // closed without a choice
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    std::string shortCut;
    bool deleteEnabled = true;
    bool largeChecked = false;
    QTimer::singleShot(50, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!popup) return;
      for (QAction* action : popup->actions()) {
        shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        if (action->text() == "&Open") shortCut = action->shortcut().toString().toStdString();
        if (action->text() == "Delete") deleteEnabled = action->isEnabled();
        if (action->menu())
          for (QAction* inner : action->menu()->actions())
            if (inner->text() == "Large") largeChecked = inner->isChecked();
      }
      if (c.Path.empty()) {
        popup->close();
        return;
      }
      // Clicked as a person does: a sub-menu's entry opens it, an entry in it is then clicked.
      QMenu* into = popup;
      for (const char* caption : c.Path) {
        QAction* chosen = nullptr;
        for (QAction* action : into->actions())
          if (action->text() == caption) chosen = action;
        if (!chosen) return;
        QTest::mouseClick(into, Qt::LeftButton, Qt::NoModifier, into->actionGeometry(chosen).center());
        if (!chosen->menu()) continue;
        into = chosen->menu();
        if (!QTest::qWaitFor([into] { return into->isVisible(); }, 1000)) return;
      }
    });
    // Whatever goes wrong above, the menu does not stay up.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    guard.start(3000);
    QTest::mouseClick(&Widget<QWidget>("lvRows"), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(shown, (std::vector<std::string>{"&Open", "-", "Delete", "View"}));
    EXPECT_EQ(shortCut, "Ctrl+O");
    EXPECT_FALSE(deleteEnabled);
    EXPECT_TRUE(largeChecked);
    EXPECT_EQ(Logged("Chose"), c.Log);
  }
}

// A splitter is dragged with the mouse: the controls it sits between resize through it.
TEST_F(QtBackendTest, SplittersDragThroughTheControls) {
  TForm& form = MakeForm();
  for (const char* name : {"edFirst", "edSecond", "chkFlag", "cboKind", "btnOk"})
    static_cast<TControl*>(form.FindComponent(name))->SetVisible(false);
  auto* left = Add<TPanel>("pnlLeft", &form, 0, 0, 100, 100);
  left->SetAlign(alLeft);
  auto* splitter = new TSplitter(&form);
  splitter->SetName("Splitter1");
  splitter->SetLeft(100);
  splitter->SetWidth(3);
  splitter->SetAlign(alLeft);
  splitter->SetParent(&form);
  form.Show();
  Bridge().ProcessEvents();
  auto& bar = Widget<QWidget>("Splitter1");
  EXPECT_EQ(bar.cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(41, 10), bar.mapToGlobal(QPointF(41, 10)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&bar, &move);
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
  EXPECT_EQ(left->GetWidth(), 140);
  Bridge().ProcessEvents();
  EXPECT_EQ(Widget<QWidget>("pnlLeft").width(), 140);
  EXPECT_EQ(Widget<QWidget>("Splitter1").x(), 140);
}

// Tool-bar buttons are Qt tool buttons with their captions; a click reaches the button, and a
// check button shows down while it is.
TEST_F(QtBackendTest, ToolBarButtonsAreQtToolButtons) {
  TForm& form = MakeForm();
  auto* bar = Add<TToolBar>("ToolBar1", &form, 140, 8, 170, 24);
  bar->SetShowCaptions(true);
  auto* save = new TToolButton(&form);
  save->SetName("btnSave");
  save->SetCaption("&Save");
  save->SetParent(bar);
  auto* lock = new TToolButton(&form);
  lock->SetName("btnLock");
  lock->SetCaption("Lock");
  lock->SetStyle(tbsCheck);
  lock->SetParent(bar);
  for (TToolButton* button : {save, lock})
    button->OnClick = TNotifyEvent([this, button](TObject*) { Log.push_back("Click " + button->GetName()); });
  form.Show();
  Bridge().ProcessEvents();
  auto& shownSave = Widget<QToolButton>("btnSave");
  auto& shownLock = Widget<QToolButton>("btnLock");
  EXPECT_EQ(shownSave.text().toStdString(), "&Save");
  EXPECT_EQ(shownLock.geometry().left(), lock->GetLeft());
  QTest::mouseClick(&shownSave, Qt::LeftButton);
  QTest::mouseClick(&shownLock, Qt::LeftButton);
  Bridge().ProcessEvents();
  EXPECT_EQ(Logged("Click"), (std::vector<std::string>{"Click btnSave", "Click btnLock"}));
  EXPECT_TRUE(lock->GetDown());
  EXPECT_TRUE(shownLock.isChecked());
  lock->SetDown(false);
  Bridge().ProcessEvents();
  EXPECT_FALSE(shownLock.isChecked());

  // A drop-down button shows its arrow; a click there pops up its menu as a Qt menu.
  auto* view = new TToolButton(&form);
  view->SetName("btnView");
  view->SetCaption("View");
  view->SetStyle(tbsDropDown);
  view->SetParent(bar);
  auto* menu = new TPopupMenu(&form);
  auto* large = new TMenuItem(&form);
  large->SetCaption("Large");
  menu->GetItems()->Add(large);
  large->OnClick = TNotifyEvent([this](TObject*) { Log.push_back("Click Large"); });
  view->SetDropdownMenu(menu);
  view->OnClick = TNotifyEvent([this](TObject*) { Log.push_back("Click btnView"); });
  Bridge().ProcessEvents();
  auto& shownView = Widget<QToolButton>("btnView");
  EXPECT_EQ(shownView.popupMode(), QToolButton::MenuButtonPopup);
  QTimer::singleShot(50, [] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
      QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(popup->actions().front()).center());
  });
  QTest::mouseClick(&shownView, Qt::LeftButton, Qt::NoModifier, QPoint(shownView.width() - 4, shownView.height() / 2));
  EXPECT_EQ(Logged("Click"), (std::vector<std::string>{"Click Large"}));
}

// Text is measured with real fonts; the forms' Chinese font name shows a CJK font.
TEST_F(QtBackendTest, TextIsMeasuredWithRealFonts) {
  TFont font;
  font.SetName("宋体");
  font.SetHeight(-12);
  const TSize wide = Bridge().TextExtent(font, "组合单");
  EXPECT_NEAR(wide.cx, 36, 3);  // full-width characters of a CJK font are as wide as they are high
  EXPECT_GT(wide.cy, 12);
  font.SetName("Tahoma");
  EXPECT_LT(Bridge().TextExtent(font, "iiii").cx, Bridge().TextExtent(font, "WWWW").cx);
  EXPECT_EQ(Bridge().TextExtent(font, "").cx, 0);
}
