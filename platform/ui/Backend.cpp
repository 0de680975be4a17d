#include "Backend.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

#include "BackendBridge.h"
#include "FixedMetrics.h"

namespace {

Backend* Installed = nullptr;

// The backend the environment asks for: KW_UI_BACKEND names a widget library (BackendNative.h),
// such as libkw_ui_qt.so, to show real windows; unset or empty, the defaults stay. A library that
// does not load is reported once and the defaults stay. Asked once, before anything else is
// installed; never destroyed, like the defaults, as windows may live until the program ends.
Backend* EnvironmentBackend() {
  static Backend* const chosen = [] () -> Backend* {
    const char* library = std::getenv("KW_UI_BACKEND");
    if (!library || !*library) return nullptr;
    std::string error;
    std::unique_ptr<BackendBridge> bridge = BackendBridge::Load(library, error);
    if (!bridge) std::cerr << "KW_UI_BACKEND: " << error << "; no windows are shown" << std::endl;
    return bridge.release();
  }();
  return chosen;
}

bool EnvironmentAsked = false;

void AskEnvironment() {
  if (std::exchange(EnvironmentAsked, true)) return;
  if (Backend* chosen = EnvironmentBackend()) Installed = chosen;
}

}  // namespace

// Handles count up over the whole program, so that none is ever given twice.
uintptr_t Backend::CreateHandle(TWinControl&) {
  static uintptr_t next = 0x10000;
  return next++;
}

TSize Backend::TextExtent(const TFont& font, std::string_view text) { return FixedTextExtent(font, text); }

TColor Backend::ColorToRGB(TColor color) { return FixedColorToRGB(color); }

TRect Backend::FormFrame(TFormBorderStyle borderStyle) { return FixedFormFrame(borderStyle); }

// The default surfaces: stateless, shared by every backend that does not answer its own, and
// never destroyed, like the default backend.
EditBackend& Backend::Edits() {
  static EditBackend* const defaults = new EditBackend;
  return *defaults;
}

ListBackend& Backend::Lists() {
  static ListBackend* const defaults = new ListBackend;
  return *defaults;
}

CheckBackend& Backend::Checks() {
  static CheckBackend* const defaults = new CheckBackend;
  return *defaults;
}

Backend& CurrentBackend() {
  // Never destroyed: controls that go away at exit may still call it.
  static Backend* const defaults = new Backend;
  AskEnvironment();
  return Installed ? *Installed : *defaults;
}

Backend* SetBackend(Backend* backend) {
  AskEnvironment();
  return std::exchange(Installed, backend);
}
