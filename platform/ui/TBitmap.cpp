/*
 * Implements an in-memory bitmap stored row by row, with pixel (x, y) at index y * width + x. Size
 * changes, monochrome conversion and Assign rebuild or copy the pixel vector and fire OnChange.
 * Reads outside the bitmap answer clNone, and writes outside it are ignored.
 */
#include "TBitmap.h"

#include "Backend.h"
#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TBitmap::StaticClass();
}

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

const ClassInfo& TBitmap::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TBitmap>("TBitmap", TPersistent::StaticClass())
                                     .Property("Width", &TBitmap::GetWidth, &TBitmap::SetWidth, 0)
                                     .Property("Height", &TBitmap::GetHeight, &TBitmap::SetHeight, 0)
                                     .Property("Monochrome", &TBitmap::GetMonochrome, &TBitmap::SetMonochrome, false)
                                     .Property("Transparent", &TBitmap::GetTransparent, &TBitmap::SetTransparent, false)
                                     .Build();
  return info;
}

void TBitmap::SetSize(int width, int height) {
  // Negative sizes become 0; an unchanged size returns without firing OnChange.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  std::vector<TColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), clWhite);
  // Copies only the rectangle both sizes share. Example: going from 2x2 to 3x1 keeps (0,0) and
  // (1,0), while (2,0) is new and white.
  for (int y = 0; y < std::min(height, FHeight); ++y)
    for (int x = 0; x < std::min(width, FWidth); ++x)
      pixels[static_cast<size_t>(y) * width + x] = FPixels[static_cast<size_t>(y) * FWidth + x];
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  OnChange(this);
}

void TBitmap::SetMonochrome(bool monochrome) {
  if (monochrome == FMonochrome) return;
  FMonochrome = monochrome;
  if (monochrome) {
    // The back colour goes through the backend's ColorToRGB and is cut to 24 bits so it compares
    // with stored pixels. Switching monochrome off keeps the black-and-white pixels.
    TColor back = CurrentBackend().ColorToRGB(FCanvas->BackColor) & 0xFFFFFF;
    for (TColor& pixel : FPixels) pixel = pixel == back ? clWhite : clBlack;
  }
  OnChange(this);
}

TColor TBitmap::GetTransparentColor() const {
  // A fixed mode with no colour set falls back to the bottom-left pixel, as tmAuto does.
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return Pixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  FTransparentColor = color;
  FTransparentMode = color == clDefault ? tmAuto : tmFixed;
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return clNone;
  return FPixels[static_cast<size_t>(y) * FWidth + x];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  // Stored colours keep only their low 24 bits.
  FPixels[static_cast<size_t>(y) * FWidth + x] = color & 0xFFFFFF;
}

bool TBitmap::SamePixels(const TBitmap& other) const {
  return FWidth == other.FWidth && FHeight == other.FHeight && FPixels == other.FPixels;
}

void TBitmap::Assign(const TPersistent& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (!bitmap) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning a bitmap to itself returns without firing OnChange. The canvas is not copied.
  if (bitmap == this) return;
  FWidth = bitmap->FWidth;
  FHeight = bitmap->FHeight;
  FPixels = bitmap->FPixels;
  FMonochrome = bitmap->FMonochrome;
  FTransparent = bitmap->FTransparent;
  FTransparentMode = bitmap->FTransparentMode;
  FTransparentColor = bitmap->FTransparentColor;
  OnChange(this);
}
