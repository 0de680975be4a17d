/*
 * Keeps one Qt widget for each integer id the bridge creates and drives them through setters that
 * look the id up and do nothing for an unknown id or a kind the setter does not fit. Create
 * registers each widget twice: FEntries maps the id to its kind, widget and event table, and FIds
 * maps the widget back to the id. An event filter on the whole application finds the registered
 * widget behind each key and mouse event and hands the event to that client's Key or Mouse
 * callback, while widget signals report choices and close requests. A timer calls each client's
 * Idle every 10 ms from whichever loop is running.
 */
#include "TQtNativeUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QActionGroup>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "QtMapping.h"
#include "TImageView.h"

namespace {

// How often posted work is delivered and a running loop asks whether it is done.
constexpr int IdleIntervalMs = 10;

// True as soon as one of the three variables is set and not empty; a variable set to an empty
// string counts as unset.
bool CanStartApplication() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// Kinds whose widgets act on the mouse themselves (opening a list, picking an item, scrolling);
// their clicks are reported as well.
bool KeepsMouse(int kind) { return kind == kwwCombo || kind == kwwList || kind == kwwListView; }

// The plain interface's mouse kind of a Qt mouse event; -1 for one it does not report.
int MouseKindOf(const QMouseEvent& mouse, int widgetKind) {
  const bool left = mouse.button() == Qt::LeftButton;
  const bool right = mouse.button() == Qt::RightButton;
  // Reported kinds: left press 0, left release 1, left double-click 2, right press 3, right
  // release 4, and 5 for a move with the left button held over a splitter. Any other button gives
  // -1.
  switch (mouse.type()) {
    case QEvent::MouseButtonPress:
      return left ? 0 : right ? 3 : -1;
    case QEvent::MouseButtonRelease:
      return left ? 1 : right ? 4 : -1;
    case QEvent::MouseButtonDblClick:
      return left ? 2 : -1;
    case QEvent::MouseMove:
      return widgetKind == kwwSplitter && (mouse.buttons() & Qt::LeftButton) ? 5 : -1;
    default:
      return -1;
  }
}

}  // namespace

TQtNativeUi* TQtNativeUi::Instance() {
  // A static local is set up once, on the first call, so a process that could not start Qt that
  // first time keeps getting null afterwards.
  static TQtNativeUi* const instance = [] () -> TQtNativeUi* {
    if (!qApp) {
      if (!CanStartApplication()) return nullptr;
      // argc and argv are static because Qt requires them to stay valid for as long as the
      // QApplication lives.
      static int argc = 1;
      static char name[] = "kw";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives as long as the program
    }
    return new TQtNativeUi;
  }();
  return instance;
}

// Posted work is done from whatever loop runs: the host's own, a dialog's, or RunLoop.
TQtNativeUi::TQtNativeUi() {
  // A filter on the application sees the events of every object before they are delivered, which
  // is how eventFilter catches keys and mouse events of all registered widgets.
  qApp->installEventFilter(this);
  auto* idle = new QTimer(this);
  QObject::connect(idle, &QTimer::timeout, this, [this] { IdleAll(); });
  idle->start(IdleIntervalMs);
}

KwWidget TQtNativeUi::Create(const KwNativeEvents* events, KwWidget parent, int kind, const char* name) {
  Entry entry;
  // Ids come from a counter, and FClients gathers each distinct event table so that IdleAll can
  // call it.
  entry.Id = FNext++;
  entry.Kind = kind;
  entry.Events = events;
  FClients.insert(events);
  // An id of 0, or one that is not registered, gives no parent. Forms ignore the parent in any
  // case.
  QWidget* parentWidget = parent ? Widget(parent) : nullptr;
  QWidget* widget = Make(kind, parentWidget, entry);
  widget->setObjectName(QString::fromUtf8(name ? name : ""));
  // Qt never moves focus by itself here; the bridge chooses the focused control through SetFocus.
  // Only edits, memos and forms accept input-method text.
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setAttribute(Qt::WA_InputMethodEnabled, kind == kwwEdit || kind == kwwMemo || kind == kwwForm);
  // Every widget starts hidden until SetVisible or ShowForm.
  widget->hide();
  entry.Widget = widget;
  // Make has already read the entry's Events and Id, the only fields it uses, before Widget is
  // filled in.
  FEntries.insert(entry.Id, entry);
  FIds.insert(widget, entry.Id);
  return entry.Id;
}

QWidget* TQtNativeUi::Make(int kind, QWidget* parent, const Entry& entry) {
  const KwNativeEvents* events = entry.Events;
  const KwWidget id = entry.Id;
  switch (kind) {
    case kwwForm: {
      // A form is always a top-level window. Its close button does not close it: TImageView
      // ignores the close and this callback reports it to the client as Close with the form's id.
      auto* window = new TImageView(nullptr);
      window->setWindowFlag(Qt::Window);
      window->OnCloseRequest = [events, id] { events->Close(events->Context, id); };
      return window;
    }
    case kwwLabel: {
      auto* label = new QLabel(parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case kwwPanel: {
      // A panel is a label with a raised frame, centred text and a filled background.
      auto* panel = new QLabel(parent);
      panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
      panel->setAlignment(Qt::AlignCenter);
      panel->setAutoFillBackground(true);
      return panel;
    }
    case kwwEdit:
      return new QLineEdit(parent);
    case kwwMemo:
      return new QPlainTextEdit(parent);
    case kwwCombo: {
      auto* combo = new QComboBox(parent);
      // activated fires only when the user picks an entry. Changes made by SetItems and
      // SetItemIndex run with signals blocked besides.
      QObject::connect(combo, &QComboBox::activated, combo, [events, id](int index) { events->Chosen(events->Context, id, index); });
      return combo;
    }
    case kwwList: {
      auto* list = new QListWidget(parent);
      QObject::connect(list, &QListWidget::itemClicked, list,
                       [events, id, list](QListWidgetItem* item) { events->Chosen(events->Context, id, list->row(item)); });
      return list;
    }
    case kwwListView: {
      auto* view = new QTreeWidget(parent);
      view->setRootIsDecorated(false);
      view->setHeaderHidden(true);
      view->header()->setStretchLastSection(false);
      view->header()->setSectionsMovable(false);
      QObject::connect(view, &QTreeWidget::itemClicked, view, [events, id, view](QTreeWidgetItem* item) {
        events->Chosen(events->Context, id, view->indexOfTopLevelItem(item));
      });
      return view;
    }
    case kwwCheck: {
      auto* check = new QCheckBox(parent);
      // The box is tristate so that SetChecked can show state 2 as partly checked.
      check->setTristate(true);
      return check;
    }
    case kwwRadio: {
      auto* radio = new QRadioButton(parent);
      // Auto-exclusion is off, so Qt never unchecks a sibling; the bridge sets each radio's state
      // itself.
      radio->setAutoExclusive(false);
      return radio;
    }
    case kwwButton:
      return new QPushButton(parent);
    case kwwGroup:
      return new QGroupBox(parent);
    case kwwToolButton:
    case kwwDropDownButton: {
      auto* button = new QToolButton(parent);
      button->setAutoRaise(true);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      if (kind == kwwDropDownButton) {
        // The menu only makes the arrow show: presses go to the bridge, which pops up the real one.
        button->setMenu(new QMenu(button));
        button->setPopupMode(QToolButton::MenuButtonPopup);
      }
      return button;
    }
    case kwwSplitter: {
      auto* bar = new TImageView(parent);
      // Its drags reach the client as mouse kind 5 through MouseKindOf.
      bar->setCursor(Qt::SplitHCursor);
      return bar;
    }
    default:
      // Any other kind is a plain TImageView that shows pixels painted by the client.
      return new TImageView(parent);
  }
}

void TQtNativeUi::Destroy(KwWidget widget) {
  auto found = FEntries.find(widget);
  if (found == FEntries.end()) return;
  // The id leaves FIds first, so the event filter stops routing to the widget at once. Hiding it
  // makes it vanish now, even though it is deleted later.
  if (QWidget* shown = found->Widget) {
    FIds.remove(shown);
    if (shown->isVisible()) shown->hide();
    // Later: the widget may be the one whose event is being handled.
    shown->deleteLater();
  }
  FEntries.erase(found);
}

QWidget* TQtNativeUi::Widget(KwWidget widget) const {
  auto found = FEntries.find(widget);
  return found == FEntries.end() ? nullptr : found->Widget.data();
}

int TQtNativeUi::Kind(KwWidget widget) const {
  auto found = FEntries.find(widget);
  return found == FEntries.end() ? -1 : found->Kind;
}

// The widget's class decides the target. QLabel covers labels and panels, and QAbstractButton
// covers check boxes, radios, push buttons and tool buttons. A top-level form gets a window title.
// Comparing first matters for QLineEdit, because Qt's setText clears its selection and undo
// history and moves the cursor.
void TQtNativeUi::SetText(KwWidget id, const QString& text) {
  QWidget* widget = Widget(id);
  if (!widget) return;
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    if (memo->toPlainText() != text) memo->setPlainText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text() != text) label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text() != text) button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title() != text) group->setTitle(text);
  } else if (widget->isWindow()) {
    widget->setWindowTitle(text);
  }
}

void TQtNativeUi::SetFont(KwWidget id, const KwNativeFont& font) {
  QWidget* widget = Widget(id);
  if (!widget) return;
  const QFont& qfont = FontOf(font);
  // FontOf returns the same cached QFont for equal requests, so an unchanged font costs only this
  // comparison.
  if (widget->font() != qfont) widget->setFont(qfont);
  QPalette palette = widget->palette();
  const QColor color = ColorOf(font.Color);
  // Only WindowText and Text are compared, but ButtonText is set together with them when either
  // differs.
  if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color) return;
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  widget->setPalette(palette);
}

void TQtNativeUi::SetColor(KwWidget id, uint32_t color) {
  QWidget* widget = Widget(id);
  if (!widget) return;
  const QColor qcolor = ColorOf(color);
  const int kind = Kind(id);
  if (auto* view = dynamic_cast<TImageView*>(widget)) {
    // An image view paints its own background from this colour. The Window role lets its children
    // inherit the colour as well.
    view->SetBackground(qcolor);
    // Children inherit the colour through the palette, so those of the same colour need none of
    // their own (a palette set on a widget is costly to resolve and to paint).
    if (view->palette().color(QPalette::Window) == qcolor) return;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, qcolor);
    view->setPalette(palette);
    return;
  }
  // Text-entry and list kinds colour their entry area, the Base role. Other kinds colour the
  // Window role and turn on auto-fill so that the colour is painted: a label gets Window, an edit
  // gets Base.
  const QPalette::ColorRole role = kind == kwwEdit || kind == kwwMemo || kind == kwwList || kind == kwwListView
                                       ? QPalette::Base
                                       : QPalette::Window;
  QPalette palette = widget->palette();
  if (palette.color(role) == qcolor) return;
  palette.setColor(role, qcolor);
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

void TQtNativeUi::SetItems(KwWidget id, const char* const* cells, int count, int columns) {
  QWidget* widget = Widget(id);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Refilling runs with signals blocked so that the clearing and adding are not announced by the
    // widget.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(cells[i]));
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (int i = 0; i < count; ++i) list->addItem(QString::fromUtf8(cells[i]));
  } else if (auto* view = qobject_cast<QTreeWidget*>(widget)) {
    const QSignalBlocker quiet(view);
    view->clear();
    view->setColumnCount(columns);
    // For a list view the cells are row-major, `columns` cells to a row, and a trailing partial
    // row is dropped. With count 7 and columns 3, rows start at cells 0 and 3, and cell 6 is
    // ignored.
    for (int row = 0; row + columns <= count; row += columns) {
      auto* item = new QTreeWidgetItem(view);
      for (int column = 0; column < columns; ++column) item->setText(column, QString::fromUtf8(cells[row + column]));
    }
  }
}

// Anything but a list view, or a count of 0 or less, is ignored. Captions and widths are set only
// where they differ, and a width of 0 or less leaves that section's size as it is.
void TQtNativeUi::SetColumns(KwWidget id, const char* const* captions, const int* widths, int count, bool header) {
  auto* view = qobject_cast<QTreeWidget*>(Widget(id));
  if (!view || count <= 0) return;
  QStringList labels;
  for (int i = 0; i < count; ++i) labels << QString::fromUtf8(captions[i]);
  if (view->columnCount() != count) view->setColumnCount(count);
  QTreeWidgetItem* shown = view->headerItem();
  for (int i = 0; i < count; ++i)
    if (shown->text(i) != labels[i]) shown->setText(i, labels[i]);
  QHeaderView* bar = view->header();
  for (int i = 0; i < count; ++i)
    if (widths[i] > 0 && bar->sectionSize(i) != widths[i]) bar->resizeSection(i, widths[i]);
  // The header's hidden flag equals `header` exactly when the present state is the opposite of the
  // one wanted.
  if (view->isHeaderHidden() == header) view->setHeaderHidden(!header);
}

void TQtNativeUi::SetItemIndex(KwWidget id, int index) {
  QWidget* widget = Widget(id);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    const QSignalBlocker quiet(list);
    list->setCurrentRow(index);
  }
}

// For a check box, state 2 means partly checked, any other non-zero value checked, and 0
// unchecked. `index` matters only for a list view, where it names the row whose first-column box
// changes, and an out-of-range row is ignored.
void TQtNativeUi::SetChecked(KwWidget id, int index, int state) {
  QWidget* widget = Widget(id);
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    check->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    radio->setChecked(state != 0);
  } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
    // Once made checkable, a tool button stays checkable, so a later state of 0 can still uncheck
    // it.
    tool->setCheckable(state != 0 || tool->isCheckable());
    tool->setChecked(state != 0);
  } else if (auto* view = qobject_cast<QTreeWidget*>(widget); view && index >= 0 && index < view->topLevelItemCount()) {
    view->topLevelItem(index)->setCheckState(0, state ? Qt::Checked : Qt::Unchecked);
  }
}

void TQtNativeUi::SetSelected(KwWidget id, int index, bool selected) {
  QWidget* widget = Widget(id);
  // Rows outside the list view's or list's range are ignored.
  if (auto* view = qobject_cast<QTreeWidget*>(widget); view && index >= 0 && index < view->topLevelItemCount())
    view->topLevelItem(index)->setSelected(selected);
  else if (auto* list = qobject_cast<QListWidget*>(widget); list && index >= 0 && index < list->count())
    list->item(index)->setSelected(selected);
}

void TQtNativeUi::SetSelection(KwWidget id, int start, int length) {
  if (auto* edit = qobject_cast<QLineEdit*>(Widget(id))) {
    // A length of 0 or less sets no selection; it just places the cursor at `start`.
    if (length > 0)
      edit->setSelection(start, length);
    else
      edit->setCursorPosition(start);
  }
}

void TQtNativeUi::SetImage(KwWidget id, const uint32_t* pixels, int width, int height) {
  QWidget* widget = Widget(id);
  if (auto* view = dynamic_cast<TImageView*>(widget)) {
    // An image view gets the pixels opaque. A push button gets them as an icon in which top byte
    // 0xFF is transparent, with the icon sized to the image.
    view->SetImage(ImageOf(pixels, width, height, false));
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setIcon(QIcon(QPixmap::fromImage(ImageOf(pixels, width, height, true))));
    button->setIconSize(QSize(width, height));
  }
}

void TQtNativeUi::ShowForm(KwWidget form, bool modal) {
  QWidget* window = Widget(form);
  if (!window) return;
  // Modality is set before show() because Qt does not apply a change of modality to a window that
  // is already visible.
  window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  window->show();
  window->raise();
  window->activateWindow();
}

void TQtNativeUi::HideForm(KwWidget form) {
  if (QWidget* window = Widget(form)) {
    window->hide();
    // Modality goes back to non-modal, so the next ShowForm starts from a plain window.
    window->setWindowModality(Qt::NonModal);
  }
}

void TQtNativeUi::IdleAll() {
  // Idle walks a copy of the set, so a callback that creates widgets, and with them adds clients,
  // does not change the set being walked.
  const std::set<const KwNativeEvents*> clients = FClients;
  for (const KwNativeEvents* client : clients) client->Idle(client->Context);
}

void TQtNativeUi::RunLoop(int (*done)(void*), void* context) {
  // RunLoop returns at once when `done` is already true. Otherwise a nested loop checks `done`
  // every 10 ms and quits up to one interval after it turns true, while the idle timer keeps
  // delivering posted work in the meantime.
  if (done(context)) return;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done(context)) loop.quit();
  });
  check.start(IdleIntervalMs);
  loop.exec();
}

const TQtNativeUi::Entry* TQtNativeUi::EntryOf(QObject* object) const {
  // The walk climbs from the watched widget up to the first registered one, so events on Qt's
  // inner children, such as a list's viewport, count for the control that owns them. It stops at
  // an unregistered window, and an object that is not a widget gives null.
  for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
    auto id = FIds.find(widget);
    if (id != FIds.end()) {
      auto found = FEntries.find(*id);
      return found == FEntries.end() ? nullptr : &*found;
    }
    if (widget->isWindow()) return nullptr;  // a popup or a window of someone else
  }
  return nullptr;
}

bool TQtNativeUi::ForwardKey(const Entry& entry, QEvent* event) {
  const KwNativeEvents* events = entry.Events;
  if (event->type() == QEvent::InputMethod) {
    const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
    // Committed input-method text arrives as one character event per code point: virtual key 0, no
    // shift bits, down.
    for (char32_t c : text.toUcs4()) events->Key(events->Context, entry.Id, 0, 0, 1, c);
    return true;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const uint16_t vk = VirtualKeyOf(*key);
  const bool down = event->type() == QEvent::KeyPress;
  const QString text = key->text();
  const std::u32string chars = text.toStdU32String();
  // Control characters come from the virtual key (Enter, Esc, Backspace, Tab), as on the desktop.
  uint32_t ch = !chars.empty() ? static_cast<uint32_t>(chars.front()) : 0;
  // Enter keeps its 0x0D character. Ctrl+A gives text 0x01, which is dropped, so the client sees
  // virtual key 'A' with shift bits 4 and no character. Tab's 0x09 is dropped too, leaving virtual
  // key 0x09 alone.
  if (ch < 0x20 && vk != 0x08 && vk != 0x0D && vk != 0x1B) ch = 0;
  // Returning true consumes the event, so the Qt widget never types on its own; edits change only
  // through the client and SetText. A key with neither code is swallowed.
  if (vk == 0 && ch == 0) return true;
  if (vk == 0) {
    // Keys without a virtual-key code but with text are sent as characters on press only; their
    // release is dropped.
    if (down) for (char32_t c : chars) events->Key(events->Context, entry.Id, 0, 0, 1, c);
    return true;
  }
  events->Key(events->Context, entry.Id, vk, ShiftBitsOf(*key), down ? 1 : 0, ch);
  return true;
}

bool TQtNativeUi::ForwardMouse(const Entry& entry, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const bool keep = KeepsMouse(entry.Kind);
  const int kind = MouseKindOf(*mouse, entry.Kind);
  // Unreported events of kinds that keep the mouse go on to Qt, and so do moves of any kind. Other
  // unreported events, such as a middle-button press, are swallowed.
  if (kind < 0) return event->type() != QEvent::MouseMove && !keep;
  QWidget* widget = entry.Widget;
  // The position is mapped to the registered widget, because the event may have come to one of its
  // children.
  const QPoint at = widget->mapFromGlobal(mouse->globalPosition().toPoint());
  const KwNativeEvents* events = entry.Events;
  events->Mouse(events->Context, entry.Id, kind, at.x(), at.y());
  return !keep;
}

int TQtNativeUi::PopupMenu(const KwNativeMenuItem* items, int count, const QPoint& at) {
  QMenu menu;
  // The menu open at each depth, and the radio groups of each menu.
  std::vector<QMenu*> open{&menu};
  QHash<QMenu*, QActionGroup*> groups;
  QHash<QAction*, int> indexes;
  for (int i = 0; i < count; ++i) {
    const KwNativeMenuItem& item = items[i];
    // Items form a flat list with depths. Depth is clamped to the menus already open, so a jump of
    // several levels lands in the deepest open one. With depths 0,1,1,0, item 0 becomes a submenu
    // because the next item is deeper, items 1 and 2 go into it, and item 3 returns to the top
    // menu.
    const int depth = std::clamp(item.Depth, 0, static_cast<int>(open.size()) - 1);
    open.resize(depth + 1);
    QMenu* into = open.back();
    if (item.Flags & kwmSeparator) {
      into->addSeparator();
      continue;
    }
    const QString caption = QString::fromUtf8(item.Caption ? item.Caption : "");
    const bool parent = i + 1 < count && items[i + 1].Depth > depth;
    QAction* action = parent ? into->addMenu(caption)->menuAction() : into->addAction(caption);
    if (parent) open.push_back(action->menu());
    action->setEnabled(item.Flags & kwmEnabled);
    if (item.Flags & (kwmChecked | kwmRadio)) {
      action->setCheckable(true);
      action->setChecked(item.Flags & kwmChecked);
    }
    if (item.Flags & kwmRadio) {
      // Each menu gets one action group for its radio items, which makes them exclusive. The group
      // is parented to that menu and freed along with it.
      QActionGroup*& group = groups[into];
      if (!group) group = new QActionGroup(into);
      group->addAction(action);
    }
    if (item.ShortCut && *item.ShortCut) action->setShortcut(QKeySequence(QString::fromUtf8(item.ShortCut)));
    indexes.insert(action, i);
  }
  // exec blocks in its own loop, where the idle timer still runs. The result is the chosen item's
  // index in `items`, or -1 when the menu is dismissed; separators are never recorded.
  QAction* chosen = menu.exec(at);
  return chosen ? indexes.value(chosen, -1) : -1;
}

bool TQtNativeUi::eventFilter(QObject* watched, QEvent* event) {
  // Only key, input-method and mouse events are inspected; every other event goes on to Qt
  // untouched.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      break;
    default:
      return false;
  }
  const Entry* found = EntryOf(watched);
  if (!found || !found->Widget) return false;
  const Entry entry = *found;  // the handlers may destroy widgets
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease || event->type() == QEvent::InputMethod)
    return ForwardKey(entry, event);
  return ForwardMouse(entry, event);
}
