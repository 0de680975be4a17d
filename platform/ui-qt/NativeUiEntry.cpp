// The plain C table of BackendNative.h over TQtNativeUi: the entry the framework's bridge finds
// by name in libkw_ui_qt.so.
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QWidget>

#include <map>

#include "NativeUiEntry.h"
#include "QtMapping.h"
#include "TQtNativeUi.h"

namespace {

// Ui dereferences the instance without a check. Every function here is reached through Table, and
// KwNativeUiOpen hands Table out only when the instance exists.
TQtNativeUi& Ui() { return *TQtNativeUi::Instance(); }

KwWidget Create(const KwNativeEvents* events, KwWidget parent, int kind, const char* name) {
  return Ui().Create(events, parent, kind, name);
}

void Destroy(KwWidget widget) { Ui().Destroy(widget); }

void SetBounds(KwWidget widget, int left, int top, int width, int height) {
  if (QWidget* shown = Ui().Widget(widget)) {
    // A negative size is clamped to 0, so (10, 20, -5, 30) becomes a 0×30 rectangle at (10, 20).
    // The geometry is set only when it differs, which spares Qt needless move and resize work.
    const QRect bounds(left, top, std::max(width, 0), std::max(height, 0));
    if (shown->geometry() != bounds) shown->setGeometry(bounds);
  }
}

void SetVisible(KwWidget widget, int visible) {
  // isVisibleTo(parent) counts a child as shown when it would appear with its parent. A child
  // already set visible inside a still-hidden form is therefore not shown again on each call.
  if (QWidget* shown = Ui().Widget(widget); shown && shown->isVisibleTo(shown->parentWidget()) != (visible != 0))
    shown->setVisible(visible != 0);
}

void SetEnabled(KwWidget widget, int enabled) {
  if (QWidget* shown = Ui().Widget(widget); shown && shown->isEnabled() != (enabled != 0)) shown->setEnabled(enabled != 0);
}

// A null text becomes empty, and the bytes are read as UTF-8.
void SetText(KwWidget widget, const char* text) { Ui().SetText(widget, QString::fromUtf8(text ? text : "")); }
// The font pointer is dereferenced, so it must not be null.
void SetFont(KwWidget widget, const KwNativeFont* font) { Ui().SetFont(widget, *font); }
void SetColor(KwWidget widget, uint32_t color) { Ui().SetColor(widget, color); }

void SetFocus(KwWidget widget) {
  if (QWidget* shown = Ui().Widget(widget)) shown->setFocus(Qt::OtherFocusReason);
}

void SetItems(KwWidget widget, const char* const* cells, int count, int columns) {
  Ui().SetItems(widget, cells, count, columns);
}
void SetItemIndex(KwWidget widget, int index) { Ui().SetItemIndex(widget, index); }
void SetChecked(KwWidget widget, int index, int state) { Ui().SetChecked(widget, index, state); }
void SetSelected(KwWidget widget, int index, int selected) { Ui().SetSelected(widget, index, selected != 0); }
void SetSelection(KwWidget widget, int start, int length) { Ui().SetSelection(widget, start, length); }
void SetImage(KwWidget widget, const uint32_t* pixels, int width, int height) {
  Ui().SetImage(widget, pixels, width, height);
}
void ShowForm(KwWidget form, int modal) { Ui().ShowForm(form, modal != 0); }
void HideForm(KwWidget form) { Ui().HideForm(form); }

void SetWindowState(KwWidget form, int state) {
  QWidget* window = Ui().Widget(form);
  if (!window) return;
  // State 1 minimises, 2 maximises, and any other value restores the normal state.
  window->setWindowState(state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

// Forms measure the same captions each time they are built; shaping text is the costly part, so
// widths are kept per font and text. FontOf's fonts live as long as the program.
void TextExtent(const KwNativeFont* font, const char* text, int* width, int* height) {
  // Each font keeps one QFontMetrics and a cache of widths keyed by the caption's UTF-8 bytes. The
  // height depends only on the font.
  struct Measure {
    QFontMetrics Metrics;
    QHash<QByteArray, int> Widths;
  };
  // Measures are keyed by the address of FontOf's cached QFont, so equal fonts share one entry. No
  // entry is ever removed, so the map grows by one per distinct font.
  static std::map<const QFont*, Measure> measures;
  // Enough for every caption of many forms; past it the widths start again.
  constexpr qsizetype MaxWidths = 4096;
  const QFont& qfont = FontOf(*font);
  auto found = measures.find(&qfont);
  if (found == measures.end()) found = measures.emplace(&qfont, Measure{QFontMetrics(qfont), {}}).first;
  Measure& measure = found->second;
  const QByteArray key(text ? text : "");
  auto known = measure.Widths.constFind(key);
  if (known == measure.Widths.constEnd()) {
    // A full cache is emptied whole rather than trimmed. The 4097th distinct caption of a font
    // clears it and becomes the cache's only entry.
    if (measure.Widths.size() >= MaxWidths) measure.Widths.clear();
    known = measure.Widths.insert(key, measure.Metrics.horizontalAdvance(QString::fromUtf8(key)));
  }
  *width = *known;
  *height = measure.Metrics.height();
}

void DrawText(uint32_t* pixels, int width, int height, int x, int y, const KwNativeFont* font, const char* text) {
  // The caller's buffer is copied into an image, painted there, and copied back, so `pixels` must
  // hold width × height values.
  QImage image = ImageOf(pixels, width, height, false);
  {
    // The painter lives in its own block so that it finishes painting before CopyPixels reads the
    // image.
    QPainter painter(&image);
    painter.setFont(FontOf(*font));
    painter.setPen(ColorOf(font->Color));
    // The rectangle reaches 4096 pixels past the right and bottom edges, so it only fixes the
    // top-left anchor and never clips or shortens the single line. The image's own edges still
    // clip.
    painter.drawText(QRect(x, y, width - x + 4096, height - y + 4096), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromUtf8(text ? text : ""));
  }
  CopyPixels(image, pixels);
}

void RunLoop(int (*done)(void*), void* context) { Ui().RunLoop(done, context); }
void ProcessEvents() { QApplication::processEvents(); }
void Beep() { QApplication::beep(); }
int PopupMenu(const KwNativeMenuItem* items, int count, int x, int y) {
  return Ui().PopupMenu(items, count, QPoint(x, y));
}
void SetColumns(KwWidget widget, const char* const* captions, const int* widths, int count, int header) {
  Ui().SetColumns(widget, captions, widths, count, header != 0);
}

// The initialiser is positional, so its order must follow the fields of KwNativeUi: SetColumns
// comes before PopupMenu here whatever order the functions are defined in.
const KwNativeUi Table = {KW_NATIVE_UI_VERSION, Create,     Destroy,      SetBounds,    SetVisible,     SetEnabled,
                          SetText,              SetFont,    SetColor,     SetFocus,     SetItems,       SetItemIndex,
                          SetChecked,           SetSelected, SetSelection, SetImage,    ShowForm,       HideForm,
                          SetWindowState,       TextExtent, DrawText,     RunLoop,      ProcessEvents,  Beep,
                          SetColumns,           PopupMenu};

}  // namespace

const KwNativeUi* KwNativeUiOpen(uint32_t version) {
  // A version other than the one this library was built for gets null.
  if (version != KW_NATIVE_UI_VERSION) return nullptr;
  // Instance makes the Qt application if there is none. Its result is fixed by the first call, so
  // a process that had no display then keeps getting null.
  return TQtNativeUi::Instance() ? &Table : nullptr;
}
