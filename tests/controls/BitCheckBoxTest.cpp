// The check box drawn from bitmaps: toggling, its pictures, and its painting pixel by pixel.

#include "Backend.h"
#include "ControlsFixture.h"
#include "TBitCheckBox.h"
#include "TKirCheckBox.h"

namespace {

// Resolves a colour, including a system colour such as clBtnFace, to RGB through the current
// backend and masks off the top byte. This makes it comparable with the 24-bit values read back
// from the canvas.
TColor Rgb(TColor color) { return CurrentBackend().ColorToRGB(color) & 0xFFFFFF; }

// Places a bitmap check box named chkCost on the shown host form, with an accelerator on C.
// OnClick logs "click chkCost" and OnKeyPress logs "key", so the order of key events and clicks
// can be read from the log.
class BitCheckBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    FBox = Add<TBitCheckBox>("chkCost");
    FBox->SetCaption("&Cost");
    FBox->OnClick = Logger("click");
    // Unlike Logger, this handler logs a bare "key" with no sender name.
    FBox->OnKeyPress = TKeyPressEvent([this](TObject*, char32_t&) { FLog.push_back("key"); });
  }
  TBitCheckBox* FBox = nullptr;
};

// A new box is 97 x 17 at the origin and is a tab stop. Each of the three states has a 19 x 14
// picture of one image, and the checked and unchecked pictures differ. TKirCheckBox's class info
// inherits from TBitCheckBox's.
TEST_F(BitCheckBoxTest, ANewBoxHasTheLibrarysPicturesAndItsClassicSize) {
  EXPECT_EQ(FBox->BoundsRect(), Bounds(0, 0, 97, 17));
  EXPECT_TRUE(FBox->GetTabStop());
  for (TCheckBoxState state : {cbUnchecked, cbChecked, cbGrayed}) {
    EXPECT_EQ(FBox->Glyph(state)->GetWidth(), 19) << state;
    EXPECT_EQ(FBox->Glyph(state)->GetHeight(), 14) << state;
    EXPECT_EQ(FBox->NumGlyphs(state), 1) << state;
  }
  EXPECT_FALSE(FBox->GetCheckedGlyph()->SamePixels(*FBox->GetUncheckedGlyph()));
  EXPECT_TRUE(TKirCheckBox::StaticClass().InheritsFrom(TBitCheckBox::StaticClass()));
}

// Whether grayed is allowed, and the state expected after each successive click on a box that
// starts unchecked.
struct ToggleCase {
  bool AllowGrayed;
  std::vector<TCheckBoxState> AfterEachClick;
};

class ToggleTest : public BitCheckBoxTest, public ::testing::WithParamInterface<ToggleCase> {};

// Each click at the centre advances the state and fires OnClick once, so the log holds exactly one
// entry per click. Clicking also focuses the box.
TEST_P(ToggleTest, EachClickTogglesAndFiresOnClick) {
  FBox->SetAllowGrayed(GetParam().AllowGrayed);
  for (TCheckBoxState expected : GetParam().AfterEachClick) {
    ClickControl(FBox);
    EXPECT_EQ(FBox->GetState(), expected);
  }
  EXPECT_EQ(TakeLog().size(), GetParam().AfterEachClick.size());
  EXPECT_TRUE(FBox->Focused());
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it the box
// alternates between checked and unchecked.
INSTANTIATE_TEST_SUITE_P(Grayed, ToggleTest,
                         ::testing::Values(ToggleCase{true, {cbGrayed, cbChecked, cbUnchecked}},
                                           ToggleCase{false, {cbChecked, cbUnchecked, cbChecked}}));

// Changing Checked or State from code logs nothing. Alt+C matches the "&Cost" accelerator, so it
// focuses the box and moves it from grayed to checked, yet it still logs no click.
TEST_F(BitCheckBoxTest, CodeOnlyRepaintsAndTheAcceleratorTogglesWithoutOnClick) {
  FBox->SetChecked(true);
  FBox->SetState(cbGrayed);
  EXPECT_TRUE(TakeLog().empty());
  FUi.PressKey('C', SetOf(ssAlt));
  EXPECT_TRUE(FBox->Focused());
  EXPECT_EQ(FBox->GetState(), cbChecked);
  EXPECT_TRUE(TakeLog().empty());
}

// The space bar logs the key event before the click, and that click checks the box. A double click
// then toggles twice, which leaves the box checked again.
TEST_F(BitCheckBoxTest, TheSpaceBarClicksAfterTheKeyEventAndADoubleClickIsTwoClicks) {
  FUi.Type("frmHost.chkCost", " ");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key", "click chkCost"}));
  EXPECT_TRUE(FBox->GetChecked());
  FUi.DoubleClick("frmHost.chkCost");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click chkCost", "click chkCost"}));
  EXPECT_TRUE(FBox->GetChecked());
}

// The size of the picture assigned as the checked glyph, the image count set before assigning it,
// and the count expected afterwards.
struct GlyphCountCase {
  int Width, Height;
  int Before;
  int After;
};

class GlyphCountTest : public BitCheckBoxTest, public ::testing::WithParamInterface<GlyphCountCase> {};

// Per the cases, a width that is a whole multiple of the height sets the count to that multiple
// clamped to 1..2: 38 x 19 gives 2, 57 x 19 gives 3 clamped to 2, and 19 x 19 gives 1. Shapes like
// 19 x 14, or an empty 0 x 0 picture, leave the previous count. The assigned width is kept either
// way.
TEST_P(GlyphCountTest, ABitmapOfSquareImagesSetsTheirNumberWithinOneAndTwo) {
  const GlyphCountCase& c = GetParam();
  FBox->SetCheckedNumGlyphs(c.Before);
  TBitmap picture(c.Width, c.Height);
  FBox->SetCheckedGlyph(&picture);
  EXPECT_EQ(FBox->GetCheckedNumGlyphs(), c.After);
  EXPECT_EQ(FBox->GetCheckedGlyph()->GetWidth(), c.Width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlyphCountTest,
                         ::testing::Values(GlyphCountCase{38, 19, 1, 2}, GlyphCountCase{19, 14, 2, 2},
                                           GlyphCountCase{19, 14, 1, 1}, GlyphCountCase{57, 19, 1, 2},
                                           GlyphCountCase{19, 19, 2, 1}, GlyphCountCase{0, 0, 2, 2}));

// Assigning null restores the default 19 x 14 picture. Image counts are clamped to the range 1..2,
// so 7 becomes 2 and 0 becomes 1.
TEST_F(BitCheckBoxTest, SettingNoPictureBringsTheDefaultBack) {
  TBitmap picture(38, 19);
  FBox->SetCheckedGlyph(&picture);
  FBox->SetCheckedGlyph(nullptr);
  EXPECT_EQ(FBox->GetCheckedGlyph()->GetWidth(), 19);
  EXPECT_EQ(FBox->GetCheckedGlyph()->GetHeight(), 14);
  FBox->SetUncheckedNumGlyphs(7);
  EXPECT_EQ(FBox->GetUncheckedNumGlyphs(), 2);
  FBox->SetUncheckedNumGlyphs(0);
  EXPECT_EQ(FBox->GetUncheckedNumGlyphs(), 1);
}

// A checked picture of two 19 x 19 images: red (enabled) and blue (disabled), each with the
// transparent fuchsia in its bottom-left corner and at (5, 5).
class PaintTest : public BitCheckBoxTest {
 protected:
  // The picture is 38 = 2 x 19 wide, so assigning it sets two images. The fuchsia dots sit at
  // (0,18) and (5,5) in the red half and at (19,18) and (24,5) in the blue half. Checking the box
  // makes paints use this picture.
  void SetUp() override {
    BitCheckBoxTest::SetUp();
    TBitmap picture(38, 19);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 38; ++x) picture.SetPixel(x, y, x < 19 ? clRed : clBlue);
    for (int x : {0, 19}) {
      picture.SetPixel(x, 18, clFuchsia);
      picture.SetPixel(x + 5, 5, clFuchsia);
    }
    FBox->SetCheckedGlyph(&picture);
    FBox->SetChecked(true);
  }
  // Both helpers read the box's canvas after the last Redraw: one returns a pixel, the other the
  // recorded text draws.
  TColor Pixel(int x, int y) { return FBox->GetCanvas()->GetPixel(x, y); }
  std::vector<TTextDraw> Texts() { return FBox->GetCanvas()->TextDraws(); }
};

TEST_F(PaintTest, PictureLeftCaptionRightOfIt) {
  FBox->Redraw();
  // The picture is 19 high in a box 17 high: its top is at -1.
  EXPECT_EQ(Pixel(0, 0), clRed);
  EXPECT_EQ(Pixel(18, 16), clRed);
  // The image dot at (5,5) lands one row up at (5,4). The dot at (0,18) would land on row 17, just
  // below the box.
  EXPECT_EQ(Pixel(5, 4), Rgb(clBtnFace)) << "transparent pixels leave the background";
  EXPECT_EQ(Pixel(19, 8), Rgb(clBtnFace));
  EXPECT_EQ(Pixel(96, 16), Rgb(clBtnFace));
  // Caption rectangle: left 19 + 4, width of "&Cost" less "&" (5 x 6 - 6), top (17 - 11) / 2 - 2.
  EXPECT_EQ(FBox->CaptionRect(), Rect(23, 1, 47, 15));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Text, "Cost");
  // The text starts at the caption rectangle's left, 23, and one row below its top, giving y = 2.
  EXPECT_EQ((TPoint{Texts()[0].X, Texts()[0].Y}), (TPoint{23, 2}));
  EXPECT_EQ(Texts()[0].Color, FBox->GetFont()->GetColor());
}

// Left justification puts the caption at 1..25, still 24 wide, and the picture at 97 - 19 = 78.
// The image dot at (5,5) then shows at (78 + 5, 4).
TEST_F(PaintTest, CaptionLeftPictureAtTheRightEdge) {
  FBox->SetAlignment(taLeftJustify);
  FBox->Redraw();
  EXPECT_EQ(FBox->CaptionRect(), Rect(1, 1, 25, 15));
  EXPECT_EQ(Pixel(77, 8), Rgb(clBtnFace));
  EXPECT_EQ(Pixel(78, 8), clRed);
  EXPECT_EQ(Pixel(96, 0), clRed);
  EXPECT_EQ(Pixel(83, 4), Rgb(clBtnFace));
}

// A disabled box paints the second, blue image; its dot at (24,5) still lands at (5,4). With Ctl3D
// the caption is drawn twice, first in highlight one pixel right and down, then in gray text at
// the usual place. Without Ctl3D it is drawn once.
TEST_F(PaintTest, ADisabledBoxShowsTheSecondImageAndAnEngravedCaption) {
  FBox->SetEnabled(false);
  FBox->Redraw();
  EXPECT_EQ(Pixel(0, 0), clBlue);
  EXPECT_EQ(Pixel(5, 4), Rgb(clBtnFace));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ((TPoint{Texts()[0].X, Texts()[0].Y}), (TPoint{24, 3}));
  EXPECT_EQ(Texts()[0].Color, clBtnHighlight);
  EXPECT_EQ((TPoint{Texts()[1].X, Texts()[1].Y}), (TPoint{23, 2}));
  EXPECT_EQ(Texts()[1].Color, clGrayText);
  FBox->SetCtl3D(false);
  FBox->Redraw();
  EXPECT_EQ(Texts().size(), 1u);
  FBox->SetCheckedNumGlyphs(1);
  FBox->Redraw();
  EXPECT_EQ(Pixel(0, 0), clRed) << "a picture of one image serves both states";
}

// The focus frame grows the caption rectangle (23,1,47,15) by one on each side to (22,0,48,16).
// Column 48 and column 21 lie outside the frame, so they keep the face colour.
TEST_F(PaintTest, TheFocusRectangleFramesTheCaptionOnePixelWider) {
  FBox->SetFocus();
  FBox->Redraw();
  const TColor face = Rgb(clBtnFace);
  // An inverted pixel is the 24-bit complement of the face colour.
  const TColor inverted = ~face & 0xFFFFFF;
  // Rect(22, 0, 48, 16): dotted, every other pixel inverted, the caption rectangle's top being 1.
  EXPECT_EQ(Pixel(22, 0), inverted);
  EXPECT_EQ(Pixel(23, 0), face);
  EXPECT_EQ(Pixel(24, 15), inverted);
  EXPECT_EQ(Pixel(47, 2), inverted);
  EXPECT_EQ(Pixel(48, 2), face);
  EXPECT_EQ(Pixel(21, 2), face);
  FBox->SetFocus();
  // Clearing the form's active control takes focus away, and the next paint leaves the frame out.
  FForm->SetActiveControl(nullptr);
  FBox->Redraw();
  EXPECT_EQ(Pixel(22, 0), face);
}

}  // namespace
