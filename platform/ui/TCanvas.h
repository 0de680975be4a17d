#pragma once
// A drawing surface over the pixels of a bitmap: brush, pen and font, pixel access, fills, lines,
// text through the backend, drawing bitmaps with their transparent colour, and block transfers
// with ternary raster operations.
//
// Block transfers follow the classic rules: the result bit is the raster operation's truth table
// applied to pattern (the brush colour), source and destination bits. A monochrome source meets a
// colour destination as TextColor for its black pixels and BackColor for its white ones; a colour
// source meets a monochrome destination as white where it equals the source canvas's BackColor and
// black elsewhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TBrush.h"
#include "TFont.h"
#include "TPen.h"
#include "UiTypes.h"

class TBitmap;

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t SRCERASE = 0x00440328;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t MERGECOPY = 0x00C000CA;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t PATINVERT = 0x005A0049;
constexpr uint32_t DSTINVERT = 0x00550009;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;
constexpr uint32_t ROP_DSPDxax = 0x00E20746;  // brush where the source is white, destination elsewhere

// Text drawn on a canvas, kept so that tests can see what was written where.
struct TTextDraw {
  int X = 0;
  int Y = 0;
  std::string Text;
  TColor Color = clBlack;
  TFontStyles Style = 0;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush* Brush() { return &FBrush; }
  TPen* Pen() { return &FPen; }
  TFont* Font() { return &FFont; }
  const TBrush* Brush() const { return &FBrush; }
  const TFont* Font() const { return &FFont; }
  // Colours for monochrome <-> colour transfers (see above).
  TColor TextColor = clBlack;
  TColor BackColor = clWhite;
  uint32_t CopyMode = SRCCOPY;

  TBitmap& Target() const { return FTarget; }
  int Width() const;
  int Height() const;
  TColor GetPixel(int x, int y) const;  // clNone outside the surface
  void SetPixel(int x, int y, TColor color);

  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void Rectangle(const TRect& rect);
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  void LineTo(int x, int y);
  TPoint PenPos() const { return FPenPos; }
  // A dotted frame that inverts the pixels it covers (drawing it twice restores them).
  void DrawFocusRect(const TRect& rect);

  void TextOut(int x, int y, std::string_view text);
  // Text clipped to `rect`; the rectangle is filled with the brush first unless it is clear.
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }
  const std::vector<TTextDraw>& TextDraws() const { return FTextDraws; }
  void ClearTextDraws() { FTextDraws.clear(); }

  // Draws the bitmap; when it is Transparent its transparent colour is left out.
  void Draw(int x, int y, const TBitmap& bitmap);
  // Copies a rectangle of another canvas with CopyMode, stretching when the sizes differ.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

 private:
  void Plot(int x, int y, TColor color);

  TBitmap& FTarget;
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
  TPoint FPenPos;
  std::vector<TTextDraw> FTextDraws;
};

// Transfers a w x h block from `source` at (sx, sy) to `dest` at (x, y) with a ternary raster
// operation; the pattern is the destination canvas's brush colour.
void BitBlt(TCanvas& dest, int x, int y, int w, int h, const TCanvas& source, int sx, int sy, uint32_t rop);
