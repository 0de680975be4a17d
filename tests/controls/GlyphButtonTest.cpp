// Glyphs by number from the picture library, and what a missing or incomplete library does.

#include "ControlsFixture.h"
#include "TBitCheckBox.h"
#include "TGSpeedButton.h"
#include "TGlyphLibrary.h"

namespace {

class GlyphTest : public ControlsTest {};

TEST_F(GlyphTest, TheSuiteLibraryHoldsThePicturesTheFormsUse) {
  TGlyphLibrary& library = TGlyphLibrary::Current();
  // The library's own LoadError text goes into the failure message, so a missing or broken library
  // shows why it failed instead of only reporting a false result.
  ASSERT_TRUE(library.Available()) << library.LoadError();
  for (int glyph : {GlyphClearList, GlyphLookup, GlyphDateShortcut, GlyphNotifyUsers, GlyphDeleteRow,
                    GlyphFooterLookup}) {
    TBitmap picture;
    ASSERT_TRUE(library.LoadBmp(picture, glyph)) << glyph;
    // The width must be a whole number of heights, so each picture is a strip of square frames;
    // GlyphClearList's button, for example, reports two glyphs in the cases below.
    EXPECT_EQ(picture.GetWidth() % picture.GetHeight(), 0) << glyph;
    EXPECT_TRUE(picture.GetTransparent());
    // The transparent colour must be the colour of the bottom-left pixel, at column 0 and row
    // height minus 1.
    EXPECT_EQ(picture.GetTransparentColor(), picture.Pixel(0, picture.GetHeight() - 1)) << glyph;
  }
  // The highest number the library reports must reach the largest number the forms ask for.
  EXPECT_GE(library.MaxBmpID(), GlyphFooterLookup);
}

// One row per number: the index that is set, the caption expected afterwards, the glyph count, and
// whether a picture was loaded.
struct GlyphCase {
  int Index;
  const char* Caption;  // what the button shows afterwards
  int NumGlyphs;
  bool HasPicture;
};

class GlyphIndexTest : public GlyphTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphIndexTest, ANumberLoadsItsPictureOrShowsItself) {
  const GlyphCase& c = GetParam();
  auto* button = Add<TGSpeedButton>("btnGlyph");
  button->SetGlyphIndex(c.Index);
  EXPECT_EQ(button->GetGlyphIndex(), c.Index);
  EXPECT_EQ(button->GetCaption(), c.Caption);
  EXPECT_EQ(button->GetNumGlyphs(), c.NumGlyphs);
  // HasPicture is compared with a non-empty glyph, so a false row also proves that nothing was
  // left in the glyph.
  EXPECT_EQ(!button->GetGlyph()->Empty(), c.HasPicture);
  // No row may raise the error box, not even the row above the library's highest number.
  EXPECT_TRUE(TakeLog().empty()) << "no error box";
}

// This number is far above any the library reports, so the button falls back on showing the number
// as its caption.
const int AboveTheLibrary = 100000;

INSTANTIATE_TEST_SUITE_P(Numbers, GlyphIndexTest,
                         ::testing::Values(GlyphCase{GlyphLookup, "", 1, true}, GlyphCase{GlyphClearList, "", 2, true},
                                           GlyphCase{AboveTheLibrary, "100000", 1, false}));

TEST_F(GlyphTest, SettingTheSameNumberAgainDoesNothing) {
  auto* button = Add<TGSpeedButton>("btnGlyph");
  button->SetGlyphIndex(GlyphLookup);
  // The glyph is cleared by hand, so a second load of the same number would show up as a picture
  // again.
  button->SetGlyph(nullptr);
  button->SetGlyphIndex(GlyphLookup);
  EXPECT_TRUE(button->GetGlyph()->Empty()) << "not loaded again";
  // Zero is a real change of number: it loads no picture and shows "0".
  button->SetGlyphIndex(0);
  EXPECT_EQ(button->GetCaption(), "0");
  EXPECT_TRUE(button->GetGlyph()->Empty());
}

TEST_F(GlyphTest, ANumberTheLibraryLacksBelowItsHighestShowsTheErrorBoxAndKeepsTheNumber) {
  AnswerDialogsWithOk();
  TGlyphLibrary& library = TGlyphLibrary::Current();
  int gap = 1;
  // Walks up from 1 to the first number that does not load. The bound on MaxBmpID keeps the loop
  // finite when there is no gap, and the one probe bitmap is reused for every try.
  for (TBitmap probe; gap < library.MaxBmpID() && library.LoadBmp(probe, gap);) ++gap;
  ASSERT_LT(gap, library.MaxBmpID()) << "the library has a gap below its highest number";
  auto* button = Add<TGSpeedButton>("btnGlyph");
  button->SetGlyphIndex(gap);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"dialog 读取 BMP 发生错误"});
  // The number is kept, and shown as the caption, even after the failure.
  EXPECT_EQ(button->GetGlyphIndex(), gap);
  EXPECT_EQ(button->GetCaption(), std::to_string(gap));
}

// The controls use a library that is not there.
class MissingLibraryTest : public GlyphTest {
 protected:
  // SetCurrent swaps the library that every control in the test reads, so each button created
  // afterwards meets the missing library.
  void SetUp() override {
    GlyphTest::SetUp();
    TGlyphLibrary::SetCurrent(&FMissing);
  }
  // This is undone before the base teardown, in reverse order to SetUp, because FMissing is a
  // fixture member and goes away with the fixture.
  void TearDown() override {
    TGlyphLibrary::SetCurrent(nullptr);
    GlyphTest::TearDown();
  }
  TGlyphLibrary FMissing{"NoSuchPictures.dll"};
};

TEST_F(MissingLibraryTest, TheFirstButtonReportsItOnceAndEveryButtonShowsItsNumber) {
  AnswerDialogsWithOk();
  auto* first = Add<TGSpeedButton>("btnFirst");
  auto* second = Add<TGSpeedButton>("btnSecond");
  first->SetGlyphIndex(GlyphLookup);
  second->SetGlyphIndex(GlyphDeleteRow);
  // Two buttons fail to load, yet the log holds a single dialog, so the failure is reported once
  // for the library.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"dialog 读取 BMP 发生错误"});
  EXPECT_FALSE(FMissing.Available());
  EXPECT_NE(FMissing.LoadError().find("NoSuchPictures"), std::string::npos) << FMissing.LoadError();
  // Each button shows its own number as its caption: GlyphLookup as 8 and GlyphDeleteRow as 47.
  EXPECT_EQ(first->GetCaption(), "8");
  EXPECT_EQ(second->GetCaption(), "47");
  EXPECT_EQ(second->GetGlyphIndex(), GlyphDeleteRow);
  EXPECT_TRUE(first->GetGlyph()->Empty());
}

TEST_F(MissingLibraryTest, ACheckBoxGoesWithoutItsPicturesQuietly) {
  auto* box = Add<TBitCheckBox>("chkQuiet");
  box->SetCaption("&Cost");
  box->SetChecked(true);
  box->Redraw();
  // Unlike the speed button, the check box logs no dialog and keeps no picture; with no picture,
  // its caption starts at x 4.
  EXPECT_TRUE(box->GetCheckedGlyph()->Empty());
  EXPECT_EQ(box->CaptionRect().Left, 4) << "no picture takes room";
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
