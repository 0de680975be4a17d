#pragma once
// What the framework asks of a windowing system. The interface is stateless: every call receives
// the control, whose own fields hold the real state, and a backend only mirrors it in native
// windows. Every operation has a harmless default (the Get... calls answer false: nothing to
// report), so a backend overrides only what it shows. The defaults are themselves a backend
// without a display, in use while no other is installed: no windows, and the fixed metrics of
// FixedMetrics.h.
//
// The native window of a windowed control is a disposable copy of it:
// - made on demand (TWinControl::Handle, showing a form), parents first; a parent's windowed
//   children get theirs with it, and so does a windowed control put on a parent that has one;
// - when made, the control hands it its whole state through the Set... calls below and the
//   surfaces of its kind (Edits, Lists, Checks);
// - while it exists, every change of the control is passed on as it happens; a control without
//   a native window makes no call at all (a control without a window of its own, such as a label,
//   asks its parent's to be painted again: Invalidate);
// - before it is destroyed (TWinControl::DestroyHandle, taking the control off its parent) the
//   control reads back through the Get... calls what a user may have changed in it, quietly:
//   no events run and nothing is passed back.
// A user's actions themselves (clicks, typing, choosing an item, moving between tabs) reach the
// control as they happen, as messages and calls on it that run its events; reading back catches
// up what has no event, such as the caret, the selection or the scroll position.

#include <cstdint>
#include <string>
#include <string_view>

#include "CheckBackend.h"
#include "EditBackend.h"
#include "ListBackend.h"
#include "UiTypes.h"

class TControl;
class TWinControl;
class TForm;
class TPopupMenu;
class TFont;
class TCanvas;

class Backend {
 public:
  virtual ~Backend() = default;

  // A native window for the control, whose parent (if any) has its own already; answers a
  // non-zero handle that no other window is given while the program runs (a handle kept past
  // its window finds no control, never another one).
  virtual uintptr_t CreateHandle(TWinControl& control);
  // Destroys the control's native window (its children's are gone already). While the control is
  // itself being destroyed only its handle may be used.
  virtual void DestroyHandle(TWinControl&) {}

  virtual void SetBounds(TWinControl&, const TRect&) {}
  // A form is shown and hidden with ShowForm and HideForm; it is given SetVisible only as part of
  // the state of a new native window.
  virtual void SetVisible(TWinControl&, bool) {}
  virtual void SetEnabled(TWinControl&, bool) {}
  virtual void SetText(TWinControl&, const std::string&) {}
  // The text the native window holds (a user may have typed it); false when it keeps none.
  virtual bool GetText(TWinControl&, std::string&) { return false; }
  virtual void SetFont(TWinControl&, const TFont&) {}
  virtual void SetColor(TWinControl&, TColor) {}
  virtual void SetFocus(TWinControl&) {}
  // The control has to be painted again: a windowed one in its own window, one without a window
  // of its own in its parent's.
  virtual void Invalidate(TControl&) {}
  virtual void ShowForm(TForm&, bool /*modal*/) {}
  virtual void HideForm(TForm&) {}
  virtual void SetWindowState(TForm&, TWindowState) {}
  // Shows a popup menu at a screen point and lets the user choose one of its entries, which the
  // backend then clicks (TMenuItem::Click); nothing headless: the menu closes unchosen.
  virtual void PopupMenu(TPopupMenu&, TPoint /*screen*/) {}

  // What one flat interface cannot carry, by kind of control. A backend that shows those controls
  // answers its own implementation; the defaults do nothing and report nothing.
  virtual EditBackend& Edits();
  virtual ListBackend& Lists();
  virtual CheckBackend& Checks();

  // Lets the native toolkit run its own events once (a desktop backend); nothing headless.
  virtual void ProcessEvents() {}
  virtual void Beep() {}

  // Renders text onto a canvas's pixels (a desktop backend); the canvas records it in any case.
  virtual void DrawText(TCanvas&, int /*x*/, int /*y*/, std::string_view /*text*/) {}
  // Width and height of a single line of text in the font.
  virtual TSize TextExtent(const TFont& font, std::string_view text);
  // The RGB value of a colour; system colours (clBtnFace, ...) resolve to a fixed palette.
  virtual TColor ColorToRGB(TColor color);
  // Space the frame and caption of a form of that border style take around its client area.
  virtual TRect FormFrame(TFormBorderStyle borderStyle);
};

// The backend in use: the one installed, else the defaults of Backend.
Backend& CurrentBackend();
// Before the first of these calls the environment may choose a backend: KW_UI_BACKEND names a
// widget library (BackendNative.h; libkw_ui_qt.so shows real windows), installed through
// BackendBridge. Unset, the defaults are in use.
// Installs a backend (nullptr: back to the defaults) and answers the one installed before; the
// caller keeps it alive while it is installed, and controls should not hold native windows of
// one backend while another is installed.
Backend* SetBackend(Backend* backend);
