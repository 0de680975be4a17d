/*
 * Wraps a bitmap with brush, pen and font and draws on its pixels. Every write goes through Plot,
 * which clips to the bitmap and reduces colours to black or white on monochrome targets. Colours
 * are resolved to 24-bit RGB through the backend before they are compared or stored. Block
 * transfers read the source and destination pixels, convert the source to the destination's kind
 * of surface, and combine them with the brush colour by the truth table of CopyMode. Text is
 * measured and drawn by the backend, and each call is also logged in FTextDraws.
 */
#include "TCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "Backend.h"
#include "TBitmap.h"

namespace {

constexpr TColor RgbMask = 0xFFFFFF;

// The backend maps the colour to RGB first; the mask then drops everything above the low 24 bits,
// so resolved colours compare equal to raw bitmap pixels.
TColor Resolve(TColor color) { return CurrentBackend().ColorToRGB(color) & RgbMask; }

// The channel sum is compared with 384: (128,128,128) sums to 384 and becomes white, while
// (127,128,128) sums to 383 and becomes black.
TColor NearestMono(TColor rgb) { return GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) >= 384 ? clWhite : clBlack; }

// The ternary raster operation on 24 bits: each set bit i of the operation's index adds the
// combination (P, S, D) = bits of i.
TColor ApplyRop(uint32_t rop, TColor p, TColor s, TColor d) {
  // Only bits 16 to 23 of the operation matter; they form an 8-entry truth table.
  uint32_t table = (rop >> 16) & 0xFF;
  uint32_t result = 0;
  for (uint32_t index = 0; index < 8; ++index) {
    if ((table & (1u << index)) == 0) continue;
    // Each table index selects, for each of P, S and D, either the value or its complement. For
    // example, a table with only bit 7 set yields p & s & d, and one with only bit 0 set yields ~p
    // & ~s & ~d. Because the work is done on whole 24-bit words, each colour bit is combined
    // separately.
    uint32_t term = (index & 4 ? p : ~p) & (index & 2 ? s : ~s) & (index & 1 ? d : ~d);
    result |= term;
  }
  return static_cast<TColor>(result & RgbMask);
}

// A source pixel as the destination sees it (monochrome <-> colour conversion).
TColor SourceAsDest(const TCanvas& dest, const TCanvas& source, TColor pixel) {
  bool sourceMono = source.Target().GetMonochrome();
  bool destMono = dest.Target().GetMonochrome();
  // Any non-white monochrome pixel counts as foreground and takes the destination's TextColor.
  if (sourceMono && !destMono) return pixel == clWhite ? Resolve(dest.BackColor) : Resolve(dest.TextColor);
  // The comparison is exact, so only pixels equal to the source canvas's resolved BackColor turn
  // white.
  if (!sourceMono && destMono) return pixel == Resolve(source.BackColor) ? clWhite : clBlack;
  return pixel;
}

}  // namespace

TCanvas::TCanvas(TBitmap& target) : FTarget(target) {}

int TCanvas::Width() const { return FTarget.GetWidth(); }

int TCanvas::Height() const { return FTarget.GetHeight(); }

TColor TCanvas::GetPixel(int x, int y) const { return FTarget.Pixel(x, y); }

void TCanvas::SetPixel(int x, int y, TColor color) { Plot(x, y, Resolve(color)); }

void TCanvas::Plot(int x, int y, TColor rgb) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  // Silently ignores points outside the bitmap, so callers may pass unclipped coordinates.
  FTarget.SetPixel(x, y, FTarget.GetMonochrome() ? NearestMono(rgb) : rgb);
}

void TCanvas::FillRect(const TRect& rect) {
  // A clear brush fills nothing. This also makes TextOut, TextRect and Rectangle leave the
  // background untouched.
  if (FBrush.GetStyle() == bsClear) return;
  TColor rgb = Resolve(FBrush.GetColor());
  // The rectangle is clamped to the surface before the loops run, so a huge or negative rectangle
  // costs no more than the bitmap's area.
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, Height()); ++y)
    for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, Width()); ++x) Plot(x, y, rgb);
}

void TCanvas::FrameRect(const TRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // Uses the brush colour, not the pen, and draws even when the brush style is clear. A rectangle
  // one pixel wide or high plots the same pixels twice.
  TColor rgb = Resolve(FBrush.GetColor());
  for (int x = rect.Left; x < rect.Right; ++x) {
    Plot(x, rect.Top, rgb);
    Plot(x, rect.Bottom - 1, rgb);
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    Plot(rect.Left, y, rgb);
    Plot(rect.Right - 1, y, rgb);
  }
}

void TCanvas::Rectangle(const TRect& rect) {
  // Fills only the inside, leaving a one-pixel border for the pen outline.
  FillRect(Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1));
  if (FPen.GetStyle() == psClear) return;
  // Each LineTo leaves out its end point, but the next segment starts there. The last segment ends
  // at the starting corner, which the first one already plotted, so the outline is closed. The pen
  // position is left at the top-left corner.
  MoveTo(rect.Left, rect.Top);
  LineTo(rect.Right - 1, rect.Top);
  LineTo(rect.Right - 1, rect.Bottom - 1);
  LineTo(rect.Left, rect.Bottom - 1);
  LineTo(rect.Left, rect.Top);
}

// Bresenham; the end point itself is not drawn, as classic line drawing does.
void TCanvas::LineTo(int x, int y) {
  TPoint from = FPenPos;
  // The pen position moves even when the pen is clear, so later LineTo calls still start from
  // here.
  FPenPos = {x, y};
  if (FPen.GetStyle() == psClear) return;
  TColor rgb = Resolve(FPen.GetColor());
  int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
  int error = dx + dy;
  int cx = from.X, cy = from.Y;
  // Trace from (0,0) to (3,1): dx=3, dy=-1, error=2, and the loop plots (0,0), (1,0), (2,1), then
  // stops on reaching (3,1). A zero-length line plots nothing.
  while (cx != x || cy != y) {
    Plot(cx, cy, rgb);
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      error += dx;
      cy += sy;
    }
  }
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  auto invert = [&](int x, int y) {
    TColor pixel = GetPixel(x, y);
    // Points that GetPixel reports as clNone lie outside the surface and are skipped.
    if (pixel != clNone) Plot(x, y, ~pixel & RgbMask);
  };
  // Every second pixel is inverted, which gives the dotted look. The top and bottom rows cover the
  // corners they reach.
  for (int x = rect.Left; x < rect.Right; x += 2) {
    invert(x, rect.Top);
    invert(x, rect.Bottom - 1);
  }
  // The sides start two rows down and stop above the bottom row, so no corner pixel is inverted
  // twice.
  for (int y = rect.Top + 2; y < rect.Bottom - 1; y += 2) {
    invert(rect.Left, y);
    invert(rect.Right - 1, y);
  }
}

TSize TCanvas::TextExtent(std::string_view text) const { return CurrentBackend().TextExtent(FFont, text); }

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TSize size = TextExtent(text);
  // The brush fills the text's measured extent before the glyphs are drawn.
  FillRect(Bounds(x, y, size.cx, size.cy));
  FTextDraws.push_back(TTextDraw{x, y, std::string(text), FFont.GetColor(), FFont.GetStyle()});
  CurrentBackend().DrawText(*this, x, y, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  FillRect(rect);
  FTextDraws.push_back(TTextDraw{x, y, std::string(text), FFont.GetColor(), FFont.GetStyle()});
  CurrentBackend().DrawText(*this, x, y, text);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  bool transparent = bitmap.GetTransparent();
  // The key is resolved like any other colour, so it can match the raw RGB pixels read from the
  // bitmap.
  TColor key = transparent ? Resolve(bitmap.GetTransparentColor()) : clNone;
  for (int by = 0; by < bitmap.GetHeight(); ++by)
    for (int bx = 0; bx < bitmap.GetWidth(); ++bx) {
      TColor pixel = bitmap.Pixel(bx, by);
      if (transparent && pixel == key) continue;
      // Bitmap pixels are written without Resolve because they are already RGB; Plot clips
      // anything that falls off the canvas.
      Plot(x + bx, y + by, pixel);
    }
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  if (dest.Width() <= 0 || dest.Height() <= 0 || sourceRect.Width() <= 0 || sourceRect.Height() <= 0) return;
  TColor pattern = Resolve(FBrush.GetColor());
  // Reduces the pattern the same way Plot would, so the raster operation sees the bits the target
  // can actually hold.
  if (FTarget.GetMonochrome()) pattern = NearestMono(pattern);
  for (int y = 0; y < dest.Height(); ++y)
    for (int x = 0; x < dest.Width(); ++x) {
      int dx = dest.Left + x, dy = dest.Top + y;
      TColor d = GetPixel(dx, dy);
      // Destination points outside this canvas are skipped and never read from the source.
      if (d == clNone) continue;
      // Nearest-neighbour stretch: with a destination width of 4 and a source width of 2, x =
      // 0,1,2,3 samples source columns 0,0,1,1. With a destination width of 2 and a source width
      // of 4, columns 0 and 2 are sampled.
      TColor s = source.GetPixel(sourceRect.Left + x * sourceRect.Width() / dest.Width(),
                                 sourceRect.Top + y * sourceRect.Height() / dest.Height());
      if (s == clNone) continue;
      Plot(dx, dy, ApplyRop(CopyMode, pattern, SourceAsDest(*this, source, s), d));
    }
}

void BitBlt(TCanvas& dest, int x, int y, int w, int h, const TCanvas& source, int sx, int sy, uint32_t rop) {
  // CopyMode is swapped for the duration of the call and then restored, so the canvas's own mode
  // survives. Because both rectangles have the same size, no stretching takes place.
  uint32_t saved = dest.CopyMode;
  dest.CopyMode = rop;
  dest.CopyRect(Bounds(x, y, w, h), source, Bounds(sx, sy, w, h));
  dest.CopyMode = saved;
}
