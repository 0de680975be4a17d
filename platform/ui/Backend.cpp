#include "Backend.h"

#include <utility>

#include "FixedMetrics.h"

namespace {

Backend* Installed = nullptr;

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
  return Installed ? *Installed : *defaults;
}

Backend* SetBackend(Backend* backend) { return std::exchange(Installed, backend); }
