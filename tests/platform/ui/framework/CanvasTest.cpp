/*
 * Tests the bitmap canvas pixel by pixel: raster operations of brush, source and destination,
 * monochrome conversion and masks, transparent drawing, shapes and clipping, focus rectangles,
 * system colours, fixed text metrics and recorded text output. Each test builds small bitmaps with
 * Row or a given size, draws and reads pixels back with Pixel, so every expectation is an exact
 * colour. Pixels left undrawn read as white, which the shape and text tests rely on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Backend.h"
#include "FixedMetrics.h"
#include "TBitmap.h"

namespace {

// A one-row bitmap of the given colours.
std::unique_ptr<TBitmap> Row(std::initializer_list<TColor> pixels) {
  // One row as wide as the list, set left to right.
  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(pixels.size()), 1);
  int x = 0;
  for (TColor pixel : pixels) bitmap->SetPixel(x++, 0, pixel);
  return bitmap;
}

// Each case's Expected gives the bitwise result from the brush colour P, the source pixel and the
// destination pixel; results that invert are masked to 24 bits.
TEST(CanvasTest, RasterOperationsCombinePatternSourceAndDestinationBitByBit) {
  constexpr TColor P = 0x00F0C30F;
  const std::initializer_list<TColor> sources = {0x000000, 0xFFFFFF, 0x123456, 0xA5A5A5};
  const std::initializer_list<TColor> dests = {0xFFFFFF, 0x0F0F0F, 0x654321, 0x5A5AA5};
  struct Case {
    const char* Name;
    uint32_t Rop;
    TColor (*Expected)(TColor p, TColor s, TColor d);
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](TColor, TColor s, TColor) { return s; }},
      {"SRCAND", SRCAND, [](TColor, TColor s, TColor d) { return s & d; }},
      {"SRCPAINT", SRCPAINT, [](TColor, TColor s, TColor d) { return s | d; }},
      {"SRCINVERT", SRCINVERT, [](TColor, TColor s, TColor d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](TColor, TColor s, TColor d) { return s & ~d & 0xFFFFFF; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](TColor, TColor s, TColor) { return ~s & 0xFFFFFF; }},
      {"MERGECOPY", MERGECOPY, [](TColor p, TColor s, TColor) { return p & s; }},
      {"PATCOPY", PATCOPY, [](TColor p, TColor, TColor) { return p; }},
      {"PATINVERT", PATINVERT, [](TColor p, TColor, TColor d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](TColor, TColor, TColor d) { return ~d & 0xFFFFFF; }},
      {"BLACKNESS", BLACKNESS, [](TColor, TColor, TColor) { return TColor{0}; }},
      {"WHITENESS", WHITENESS, [](TColor, TColor, TColor) { return TColor{0xFFFFFF}; }},
      {"DSPDxax", ROP_DSPDxax, [](TColor p, TColor s, TColor d) { return ((d ^ p) & s) ^ d; }},
  };
  // Built once, since BitBlt only reads the source.
  auto sourcePtr = Row(sources);
  TBitmap& source = *sourcePtr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh destination per case, since BitBlt overwrites it.
    auto destPtr = Row(dests);
    TBitmap& dest = *destPtr;
    dest.Canvas()->Brush()->SetColor(P);
    BitBlt(*dest.Canvas(), 0, 0, 4, 1, *source.Canvas(), 0, 0, c.Rop);
    // The expected value reads a new Row(dests), because dest already holds the result.
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dest.Pixel(x, 0), c.Expected(P, source.Pixel(x, 0), Row(dests)->Pixel(x, 0))) << "pixel " << x;
  }
}

// Under ROP_DSPDxax the brush is taken where the source is all ones and the destination kept where
// it is zero. The two cases show that black mask pixels become TextColor and white ones BackColor
// before this combination.
TEST(CanvasTest, MonochromeMaskMeetsColourAsTextAndBackColour) {
  auto maskPtr = Row({clBlack, clWhite, clBlack, clWhite});
  TBitmap& mask = *maskPtr;
  mask.SetMonochrome(true);
  constexpr TColor Brush = 0x00FF8000;
  constexpr TColor D = 0x00336699;
  struct Case {
    TColor Text, Back;
    TColor Expected[4];
  };
  // The brush lands where the mask meets the destination as all ones.
  for (const Case& c : {Case{clBlack, clWhite, {D, Brush, D, Brush}}, Case{clWhite, clBlack, {Brush, D, Brush, D}}}) {
    auto destPtr = Row({D, D, D, D});
    TBitmap& dest = *destPtr;
    dest.Canvas()->TextColor = c.Text;
    dest.Canvas()->BackColor = c.Back;
    dest.Canvas()->Brush()->SetColor(Brush);
    BitBlt(*dest.Canvas(), 0, 0, 4, 1, *mask.Canvas(), 0, 0, ROP_DSPDxax);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.Pixel(x, 0), c.Expected[x]) << "pixel " << x;
  }
}

// Converting to monochrome makes pixels equal to BackColor white and every other colour black,
// including clWhite itself.
TEST(CanvasTest, ColourBecomesMonochromeByTheBackColour) {
  constexpr TColor Olive = clOlive;
  auto bitmapPtr = Row({Olive, clBlack, clWhite, 0x00808081});
  TBitmap& bitmap = *bitmapPtr;
  bitmap.Canvas()->BackColor = Olive;
  bitmap.SetMonochrome(true);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf1bit);
  const TColor expected[] = {clWhite, clBlack, clBlack, clBlack};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.Pixel(x, 0), expected[x]) << "pixel " << x;

  auto colourPtr = Row({Olive, clRed});
  TBitmap& colour = *colourPtr;
  colour.Canvas()->BackColor = Olive;
  // BitBlt from colour into a monochrome target applies the same rule with the source canvas's
  // BackColor.
  TBitmap mono(2, 1);
  mono.SetMonochrome(true);
  BitBlt(*mono.Canvas(), 0, 0, 2, 1, *colour.Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(mono.Pixel(0, 0), clWhite);
  EXPECT_EQ(mono.Pixel(1, 0), clBlack);
}

// Drawn at x 1, the glyph covers x 1 to 4; transparent drawing skips its clOlive pixels, leaving
// white at x 2 and 4, and opaque drawing copies them.
TEST(CanvasTest, DrawLeavesOutTheTransparentColour) {
  auto glyphPtr = Row({clRed, clOlive, clBlue, clOlive});
  TBitmap& glyph = *glyphPtr;
  glyph.SetTransparent(true);
  glyph.SetTransparentColor(clOlive);
  auto destPtr = Row({clWhite, clWhite, clWhite, clWhite, clWhite});
  TBitmap& dest = *destPtr;
  dest.Canvas()->Draw(1, 0, glyph);
  const TColor expected[] = {clWhite, clRed, clWhite, clBlue, clWhite};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(dest.Pixel(x, 0), expected[x]) << "pixel " << x;
  glyph.SetTransparent(false);
  dest.Canvas()->Draw(1, 0, glyph);
  EXPECT_EQ(dest.Pixel(2, 0), clOlive);
}

// With no colour set, the transparent colour is read from the bottom-left pixel, here (0, 1);
// setting one switches the mode to tmFixed.
TEST(CanvasTest, AutomaticTransparentColourIsTheBottomLeftPixel) {
  TBitmap bitmap(3, 2);
  bitmap.SetPixel(0, 1, clLime);
  EXPECT_EQ(bitmap.GetTransparentColor(), clLime);
  bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(bitmap.GetTransparentMode(), tmFixed);
  EXPECT_EQ(bitmap.GetTransparentColor(), clRed);
}

TEST(CanvasTest, ShapesFillOutlineAndClip) {
  TBitmap bitmap(6, 5);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Brush()->SetColor(clYellow);
  canvas.Pen()->SetColor(clBlack);
  // The pen outlines and the brush fills inside; the right and bottom edges are exclusive, so
  // Rect(1, 1, 5, 5) covers x and y 1 to 4.
  canvas.Rectangle(Rect(1, 1, 5, 5));
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(Rect(-3, -3, 1, 1));  // clipped to the one pixel (0, 0)
  const char* expected[] = {"R.....", ".kkkk.", ".kYYk.", ".kYYk.", ".kkkk."};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      char c = expected[y][x];
      TColor want = c == 'R' ? clRed : c == 'k' ? clBlack : c == 'Y' ? clYellow : clWhite;
      EXPECT_EQ(bitmap.Pixel(x, y), want) << x << "," << y;
    }
  canvas.Pen()->SetColor(clBlue);
  canvas.MoveTo(0, 0);
  canvas.LineTo(3, 0);  // the end point is not drawn
  EXPECT_EQ(bitmap.Pixel(2, 0), clBlue);
  EXPECT_EQ(bitmap.Pixel(3, 0), clWhite);
  // Outside the 6-pixel width Pixel gives clNone.
  EXPECT_EQ(bitmap.Pixel(6, 0), clNone);
}

TEST(CanvasTest, FocusRectangleDrawnTwiceRestoresThePixels) {
  TBitmap bitmap(5, 5);
  bitmap.Canvas()->Brush()->SetColor(clTeal);
  bitmap.Canvas()->FillRect(Rect(0, 0, 5, 5));
  TBitmap before;
  before.Assign(bitmap);
  // The focus rectangle inverts what it covers, so a second call gives back the teal fill.
  bitmap.Canvas()->DrawFocusRect(Rect(0, 0, 5, 5));
  EXPECT_FALSE(bitmap.SamePixels(before));
  EXPECT_EQ(bitmap.Pixel(0, 0), ~clTeal & 0xFFFFFF);
  bitmap.Canvas()->DrawFocusRect(Rect(0, 0, 5, 5));
  EXPECT_TRUE(bitmap.SamePixels(before));
}

TEST(CanvasTest, SystemColoursResolveToTheirRgbValues) {
  TBitmap bitmap(1, 1);
  // A system colour is stored as the backend's RGB for it, and a plain RGB colour maps to itself.
  bitmap.Canvas()->SetPixel(0, 0, clBtnFace);
  EXPECT_EQ(bitmap.Pixel(0, 0), CurrentBackend().ColorToRGB(clBtnFace));
  EXPECT_EQ(CurrentBackend().ColorToRGB(clRed), clRed);
}

TEST(FixedMetricsTest, TextIsMeasuredWithFixedMetrics) {
  TFont font;
  struct Case {
    int Height;
    const char* Text;
    TSize Expected;
  };
  // "abc" at -12 measures 18 wide, 6 per character, and "Ab" at -13 measures 14. A height of 0
  // measures 11 high.
  for (Case c : {Case{-12, "", {0, 12}}, Case{-12, "abc", {18, 12}}, Case{-13, "Ab", {14, 13}},
                 Case{-12, "\xE4\xB8\xAD\xE6\x96\x87", {24, 12}}, Case{12, "a\xE4\xB8\xAD", {18, 12}},
                 Case{0, "W", {6, 11}}, Case{-12, "\xEF\xBC\xA1", {12, 12}}}) {
    font.SetHeight(c.Height);
    EXPECT_EQ(FixedTextExtent(font, c.Text), c.Expected) << c.Text;
  }
}

// Each TextOut is kept in TextDraws with its position, text and font colour. With a solid brush
// the text's cell is filled, so (0, 0) turns blue.
TEST(CanvasTest, TextOutIsRecordedOnTheCanvas) {
  TBitmap bitmap(40, 20);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Font()->SetColor(clRed);
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(2, 3, "Hi");
  ASSERT_EQ(canvas.TextDraws().size(), 1u);
  EXPECT_EQ(canvas.TextDraws()[0].X, 2);
  EXPECT_EQ(canvas.TextDraws()[0].Text, "Hi");
  EXPECT_EQ(canvas.TextDraws()[0].Color, clRed);
  EXPECT_EQ(bitmap.Pixel(2, 3), clWhite);  // a clear brush leaves the background
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(clBlue);
  canvas.TextOut(0, 0, "x");
  EXPECT_EQ(bitmap.Pixel(0, 0), clBlue);
}

}  // namespace
