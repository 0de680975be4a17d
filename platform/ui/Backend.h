#pragma once
// What the framework asks of a windowing system. The interface is stateless: every call receives
// the control, whose own fields hold the real state, and a backend only mirrors it. Every
// operation has a harmless default, so a backend overrides only what it shows. Text measuring
// defaults to the fixed headless metrics (see HeadlessBackend.h).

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
  // Space a form's frame and caption take around its client area.
  virtual TRect FormFrame(const TForm& form);
};

// The backend in use (the headless one unless another was installed).
Backend& CurrentBackend();
// Installs a backend (nullptr: back to the headless one); the caller keeps it alive meanwhile.
void SetBackend(Backend* backend);
