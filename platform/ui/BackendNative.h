#pragma once
// The plain C interface between the framework and a library of native widgets (libkw_ui_qt.so).
// A plug-in carries its own private copy of the framework and exports none of it, so the widget
// library cannot call into the controls; instead it is a toolkit of its own behind this table:
// BackendBridge (BackendBridge.h) mirrors the controls in its widgets through the table, and the
// widget library reports what a user does through the events, which the bridge turns into the
// same messages and calls the automation API uses. The widgets never change by themselves: keys
// and clicks go to the bridge, and the controls' new state comes back as Set... calls.
//
// Texts are UTF-8; colours are 0x00BBGGRR; pixels are rows of 0x00BBGGRR values, top row first.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KW_NATIVE_UI_VERSION 2u
#define KW_NATIVE_UI_ENTRY "KwNativeUiOpen"

typedef uint64_t KwWidget;  // 0: none

// What a widget shows. Images show pixels the bridge painted (owner-painted controls); the
// others are the toolkit's own widgets showing the texts, items and states they are given.
enum KwWidgetKind {
  kwwForm = 0,      // a top-level window; shows an image as its background
  kwwImage = 1,     // pixels only (owner-painted controls, containers)
  kwwLabel = 2,     // text
  kwwEdit = 3,      // one line of text with a caret and selection
  kwwMemo = 4,      // lines of text
  kwwCombo = 5,     // items, one chosen, shown closed
  kwwList = 6,      // items, one chosen
  kwwCheck = 7,     // check box (states 0, 1, 2 = greyed)
  kwwRadio = 8,     // radio button
  kwwButton = 9,    // push button; an image, when given, is its glyph
  kwwGroup = 10,    // frame with a caption
  kwwListView = 11, // rows of cells with check marks and selection
  kwwPanel = 12,    // raised frame with a centred caption
  kwwSplitter = 13, // pixels, with the resizing cursor; reports presses, drags and releases
  kwwToolButton = 14, // flat button of a tool bar with a caption; checked: shown down
  kwwDropDownButton = 15 // the same with an arrow on its right (the bridge pops the menu up)
};

// An entry of a popup menu, in the order shown; sub-entries follow their entry one level deeper.
enum KwMenuFlags { kwmEnabled = 1, kwmChecked = 2, kwmRadio = 4, kwmSeparator = 8 };
typedef struct KwNativeMenuItem {
  const char* Caption;   // '&' marks the accelerator
  const char* ShortCut;  // shown beside the caption, e.g. "Ctrl+S"; "" for none
  int Depth;             // 0: an entry of the menu; n + 1: a sub-entry of the entry above at depth n
  int Flags;             // KwMenuFlags
} KwNativeMenuItem;

typedef struct KwNativeFont {
  const char* Name;
  int PixelHeight;  // of the characters; 0: the toolkit's default
  int Bold;
  int Italic;
  int Underline;
  int StrikeOut;
  uint32_t Color;
} KwNativeFont;

// Called by the widget library on the thread that runs its loop.
typedef struct KwNativeEvents {
  void* Context;
  // A key went down (down = 1) or up (0). vk: virtual-key code; shift: bits 0 Shift, 1 Alt,
  // 2 Ctrl; ch: the character the key types, 0 for none. vk 0 with ch: text of an input method.
  void (*Key)(void* context, KwWidget widget, uint16_t vk, uint8_t shift, int down, uint32_t ch);
  // kind 0 press, 1 release, 2 double click of the left button at (x, y) in the widget; 3 press,
  // 4 release of the right button; 5 a move with the left button down (splitters only).
  void (*Mouse)(void* context, KwWidget widget, int kind, int x, int y);
  // The user picked item `index` of a combo box or list.
  void (*Chosen)(void* context, KwWidget widget, int index);
  // The user asked to close a form (its frame's close button).
  void (*Close)(void* context, KwWidget form);
  // Called regularly (every few milliseconds) from whatever event loop runs; posted work is done here.
  void (*Idle)(void* context);
} KwNativeEvents;

typedef struct KwNativeUi {
  uint32_t Version;
  // A new widget of that kind in parent (0: a top-level window), hidden; name is for finding it.
  KwWidget (*Create)(const KwNativeEvents* events, KwWidget parent, int kind, const char* name);
  void (*Destroy)(KwWidget widget);
  void (*SetBounds)(KwWidget widget, int left, int top, int width, int height);
  void (*SetVisible)(KwWidget widget, int visible);
  void (*SetEnabled)(KwWidget widget, int enabled);
  void (*SetText)(KwWidget widget, const char* text);
  void (*SetFont)(KwWidget widget, const KwNativeFont* font);
  void (*SetColor)(KwWidget widget, uint32_t color);
  void (*SetFocus)(KwWidget widget);
  // Items of a combo box or list; for a list view `columns` cells per row (row-major).
  void (*SetItems)(KwWidget widget, const char* const* cells, int count, int columns);
  void (*SetItemIndex)(KwWidget widget, int index);
  // Check state of a check box or radio button (index -1) or of a list-view row.
  void (*SetChecked)(KwWidget widget, int index, int state);
  void (*SetSelected)(KwWidget widget, int index, int selected);
  void (*SetSelection)(KwWidget widget, int start, int length);
  // Pixels whose top byte is 0xFF are transparent (a glyph's background).
  void (*SetImage)(KwWidget widget, const uint32_t* pixels, int width, int height);
  void (*ShowForm)(KwWidget form, int modal);
  void (*HideForm)(KwWidget form);
  void (*SetWindowState)(KwWidget form, int state);  // 0 normal, 1 minimised, 2 maximised
  void (*TextExtent)(const KwNativeFont* font, const char* text, int* width, int* height);
  // Draws text with its top-left at (x, y) onto pixels, in the font's colour.
  void (*DrawText)(uint32_t* pixels, int width, int height, int x, int y, const KwNativeFont* font, const char* text);
  // Runs an event loop until done(context) answers non-zero; done is asked every few milliseconds.
  void (*RunLoop)(int (*done)(void* context), void* context);
  void (*ProcessEvents)(void);
  void (*Beep)(void);
  // Columns of a list view: captions and widths in pixels; header non-zero shows the captions
  // above the rows (a click on one comes back as a click at that place in the list view).
  void (*SetColumns)(KwWidget widget, const char* const* captions, const int* widths, int count, int header);
  // Shows a popup menu at screen point (x, y) and waits until it closes; answers the index of the
  // entry chosen, -1 when none was.
  int (*PopupMenu)(const KwNativeMenuItem* items, int count, int x, int y);
} KwNativeUi;

// The widget library's table, or NULL when it cannot run (no display, other version).
typedef const KwNativeUi* (*KwNativeUiOpenProc)(uint32_t version);

#ifdef __cplusplus
}
#endif
