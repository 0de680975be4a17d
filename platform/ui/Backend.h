#pragma once
// What the framework asks of a windowing system. The interface is stateless: every call receives
// the control, whose own fields hold the real state, and a backend only mirrors it. Every
// operation has a harmless default, so a backend overrides only what it shows. The defaults are
// themselves a backend without a display, in use while no other is installed: no windows, and the
// fixed metrics of FixedMetrics.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "UiTypes.h"

class TControl;
class TWinControl;
class TForm;
class TFont;
class TCanvas;

class Backend {
 public:
  virtual ~Backend() = default;

  // A native window for the control, its parent's made first; answers a non-zero handle.
  virtual uintptr_t CreateHandle(TWinControl& control);
  virtual void DestroyHandle(TWinControl&) {}
  virtual void SetParent(TControl&, TWinControl*) {}
  virtual void SetBounds(TControl&, const TRect&) {}
  virtual void SetVisible(TControl&, bool) {}
  virtual void SetEnabled(TControl&, bool) {}
  virtual void SetText(TControl&, const std::string&) {}
  virtual void SetFont(TControl&, const TFont&) {}
  virtual void SetColor(TControl&, TColor) {}
  virtual void SetFocus(TWinControl&) {}
  virtual void Invalidate(TControl&) {}
  virtual void ShowForm(TForm&, bool /*modal*/) {}
  virtual void HideForm(TForm&) {}
  virtual void SetWindowState(TForm&, TWindowState) {}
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
// Installs a backend (nullptr: back to the defaults) and answers the one installed before; the
// caller keeps it alive while it is installed.
Backend* SetBackend(Backend* backend);
