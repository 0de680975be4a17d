#include "Backend.h"

#include "HeadlessBackend.h"
#include "TForm.h"

namespace {

Backend* Installed = nullptr;

}  // namespace

uintptr_t Backend::CreateHandle(TWinControl&) {
  static uintptr_t next = 0x10000;
  return next++;
}

TSize Backend::TextExtent(const TFont& font, std::string_view text) {
  return HeadlessBackend::FixedTextExtent(font, text);
}

// The classic default palette of the system colours.
TColor Backend::ColorToRGB(TColor color) {
  if ((color & clSystemColor) != clSystemColor) return color & 0xFFFFFF;
  static const TColor palette[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464,
                                   0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933,
                                   0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0x000000, 0xFFFFFF,
                                   0x404040, 0xE3E3E3, 0x000000, 0xE1FFFF};
  size_t index = static_cast<size_t>(color & 0xFF);
  return index < std::size(palette) ? palette[index] : 0;
}

TRect Backend::FormFrame(const TForm& form) {
  switch (form.GetBorderStyle()) {
    case bsNone:
      return Rect(0, 0, 0, 0);
    case bsToolWindow:
    case bsSizeToolWin:
      return Rect(3, 19, 3, 3);
    case bsSizeable:
      return Rect(4, 23, 4, 4);
    default:
      return Rect(3, 22, 3, 3);
  }
}

Backend& CurrentBackend() { return Installed ? *Installed : DefaultHeadlessBackend(); }

void SetBackend(Backend* backend) { Installed = backend; }
