#pragma once
// The widgets of the plain C interface (BackendNative.h), made with Qt Widgets: a registry from
// the interface's widget numbers to Qt widgets, and the application-wide event filter that sends
// keys, clicks and item choices to the client that made the widget, instead of letting the widgets
// act on them. Widgets show what they are given and change only through the interface.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>

#include "BackendNative.h"

class TQtNativeUi : public QObject {
 public:
  // The one registry; makes the Qt application when the process has none. nullptr when no
  // application can run (no display and no platform chosen).
  static TQtNativeUi* Instance();

  KwWidget Create(const KwNativeEvents* events, KwWidget parent, int kind, const char* name);
  void Destroy(KwWidget widget);
  QWidget* Widget(KwWidget widget) const;
  int Kind(KwWidget widget) const;
  void SetText(KwWidget widget, const QString& text);
  void SetFont(KwWidget widget, const KwNativeFont& font);
  void SetColor(KwWidget widget, uint32_t color);
  void SetItems(KwWidget widget, const char* const* cells, int count, int columns);
  void SetItemIndex(KwWidget widget, int index);
  void SetColumns(KwWidget widget, const char* const* captions, const int* widths, int count, bool header);
  void SetChecked(KwWidget widget, int index, int state);
  void SetSelected(KwWidget widget, int index, bool selected);
  void SetSelection(KwWidget widget, int start, int length);
  void SetImage(KwWidget widget, const uint32_t* pixels, int width, int height);
  void ShowForm(KwWidget form, bool modal);
  void HideForm(KwWidget form);
  void RunLoop(int (*done)(void*), void* context);
  int PopupMenu(const KwNativeMenuItem* items, int count, const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    KwWidget Id = 0;
    int Kind = kwwImage;
    const KwNativeEvents* Events = nullptr;
    QPointer<QWidget> Widget;
  };

  TQtNativeUi();
  QWidget* Make(int kind, QWidget* parent, const Entry& entry);
  const Entry* EntryOf(QObject* object) const;
  bool ForwardKey(const Entry& entry, QEvent* event);
  bool ForwardMouse(const Entry& entry, QEvent* event);
  void IdleAll();

  QHash<KwWidget, Entry> FEntries;
  QHash<const QWidget*, KwWidget> FIds;
  std::set<const KwNativeEvents*> FClients;
  KwWidget FNext = 1;
};
