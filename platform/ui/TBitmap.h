#pragma once
// A bitmap in memory: 24-bit colour or monochrome pixels, a transparent colour, and a canvas to
// draw on it. Pixels are colours 0x00BBGGRR; a monochrome bitmap holds only black and white.

#include <memory>
#include <vector>

#include "ControlEvents.h"
#include "TCanvas.h"
#include "TPersistent.h"

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetWidth(int width) { SetSize(width, FHeight); }
  void SetHeight(int height) { SetSize(FWidth, height); }
  // Keeps the pixels that remain; new pixels are white.
  void SetSize(int width, int height);
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  TPixelFormat GetPixelFormat() const { return FMonochrome ? pf1bit : pf24bit; }
  // pf1bit converts to monochrome, every other format to 24-bit colour.
  void SetPixelFormat(TPixelFormat format) { SetMonochrome(format == pf1bit); }
  bool GetMonochrome() const { return FMonochrome; }
  // To monochrome: pixels of the canvas's BackColor become white, all others black.
  void SetMonochrome(bool monochrome);

  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool transparent) { FTransparent = transparent; }
  TTransparentMode GetTransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }
  // tmAuto: the bottom-left pixel; tmFixed: the colour set.
  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor color);

  TColor Pixel(int x, int y) const;  // clNone outside the bitmap
  void SetPixel(int x, int y, TColor color);
  TCanvas* Canvas() { return FCanvas.get(); }
  const TCanvas* Canvas() const { return FCanvas.get(); }

  void Assign(const TPersistent& source) override;
  bool SamePixels(const TBitmap& other) const;

  TNotifyEvent OnChange;

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TColor> FPixels;
  bool FMonochrome = false;
  bool FTransparent = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
};
