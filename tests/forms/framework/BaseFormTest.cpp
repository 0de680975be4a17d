// The base form: disabled glyph pictures pixel by pixel, and English fonts.

#include "Backend.h"
#include "FormFixture.h"
#include "TBitmap.h"
#include "TF2Button.h"
#include "TKWForm.h"
#include "TBitBtn.h"
#include "TLabel.h"
#include "TSelectPanel.h"

namespace {

// The mask keeps only the red, green and blue bytes, so a system colour such as clBtnFace and the
// plain RGB value the backend resolves it to compare equal.
TColor Rgb(TColor color) { return CurrentBackend().ColorToRGB(color) & 0xFFFFFF; }

// 16 x 16 olive, with a square of `fill` from (6, 6) to (9, 9).
void PaintSquareGlyph(TBitmap& glyph, TColor fill) {
  glyph.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) glyph.SetPixel(x, y, (x >= 6 && x <= 9 && y >= 6 && y <= 9) ? fill : clOlive);
}

// AddDisabledGlyph widens the picture from 16 to 32 pixels: the left half stays as it was, and the
// disabled picture sits at x + 16. The square's outline gets the shadow colour. Each outline pixel
// also gets the highlight colour one pixel down and right, unless the shadow already covers that
// spot. The inner white and the olive background become the button face.
TEST(DisabledGlyphTest, WhiteSquareIsEmbossedByItsOutline) {
  TBitmap glyph;
  PaintSquareGlyph(glyph, clWhite);
  TBitmap original;
  original.Assign(glyph);
  TKWForm::AddDisabledGlyph(glyph);
  ASSERT_EQ(glyph.GetWidth(), 32);
  ASSERT_EQ(glyph.GetHeight(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(glyph.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
  const TColor face = Rgb(clBtnFace), highlight = Rgb(clBtnHighlight), shadow = Rgb(clBtnShadow);
  struct Expect {
    int X, Y;
    TColor Colour;
  };
  const Expect cases[] = {
      {6, 6, shadow},     {9, 9, shadow},      {6, 9, shadow},     // outline pixels at their place
      {10, 10, highlight}, {7, 10, highlight}, {10, 7, highlight},  // one pixel down and right
      {7, 7, highlight},                                            // below-right of the corner
      {8, 8, face},        {0, 0, face},       {15, 15, face},      // inner white and background
  };
  // Adding 16 to e.X reads the right half, where the disabled copy is drawn.
  for (const Expect& e : cases) EXPECT_EQ(Rgb(glyph.Pixel(16 + e.X, e.Y)), e.Colour) << e.X << "," << e.Y;
}

// The two middle colours differ only in the blue byte, 127 against 128. The first is marked with
// the shadow colour although it touches no transparent pixel; the second gets only the highlight.
TEST(DisabledGlyphTest, DarkPixelsAlwaysCountLightOnesOnlyAtTheOutline) {
  // A 3 x 3 block: the middle pixel touches no transparent pixel.
  for (const auto& [middle, marked] : {std::pair{RGB(128, 128, 127), true}, std::pair{RGB(128, 128, 128), false}}) {
    TBitmap glyph(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) glyph.SetPixel(x, y, (x >= 5 && x <= 7 && y >= 5 && y <= 7) ? clWhite : clOlive);
    glyph.SetPixel(6, 6, middle);
    auto disabled = TKWForm::MakeDisabledGlyph(glyph);
    EXPECT_EQ(Rgb(disabled->Pixel(6, 6)), marked ? Rgb(clBtnShadow) : Rgb(clBtnHighlight)) << middle;
  }
}

class EnglishFormTest : public FormFixture {
 protected:
  // The UI code page 437 is written into OrvaneC.ini while DBCodePage stays 936, and the test
  // expects every font to be Tahoma with charset 134.
  EnglishFormTest() : FormFixture("437") {}
};

TEST_F(EnglishFormTest, FontsBecomeTahomaWithTheGbCharset) {
  for (TControl* control : {static_cast<TControl*>(Form->edName), static_cast<TControl*>(Form->lblToday),
                            static_cast<TControl*>(Form->btnOk)}) {
    EXPECT_EQ(control->GetFont()->GetName(), "Tahoma") << control->GetName();
    EXPECT_EQ(control->GetFont()->GetCharset(), 134) << control->GetName();
  }
}

// Uses the fixture's default UI code page 936.
class GlyphFormTest : public FormFixture {};

TEST_F(GlyphFormTest, PanelListButtonGetsADisabledPictureItsRangeButtonsDoNot) {
  auto* panel = dynamic_cast<TSelectPanel*>(Form->FindComponent("sp01"));
  ASSERT_NE(panel, nullptr);
  // Without a picture library the list button has no glyph and nothing can be compared, so the
  // test is skipped.
  if (panel->ListF2Button()->GetGlyph()->Empty()) GTEST_SKIP() << "picture library not available";
  // Two glyphs are the normal picture plus the disabled copy; the begin and end buttons keep a
  // single picture.
  EXPECT_EQ(panel->ListF2Button()->GetNumGlyphs(), 2);
  EXPECT_EQ(panel->BeginF2Button()->GetNumGlyphs(), 1);
  EXPECT_EQ(panel->EndF2Button()->GetNumGlyphs(), 1);
}

}  // namespace
