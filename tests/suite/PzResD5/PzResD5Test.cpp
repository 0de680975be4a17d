/*
 * Checks the picture resource functions LoadBmp, LoadNamedBmp, GetMaxBmpID and FreeBmp. Each load
 * fills a KwBitmapData with a width, a height, a pixel array and a transparent colour, and FreeBmp
 * empties it again. TLoaded wraps one KwBitmapData so that every test frees its pixels when it
 * ends, and it reads pixels row by row. A parameterised test loads each numbered glyph and each
 * named check-box picture and checks its size, its transparent colour and that something is drawn.
 * The plain tests cover the highest number, the two-image strip, missing numbers and names, null
 * arguments, repeated freeing and separate buffers per load.
 */
#include "PzResD5.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

// A picture loaded for one test and freed when the test ends.
struct TLoaded {
  // Starts zeroed, so a test whose load fails still hands FreeBmp an empty bitmap.
  KwBitmapData Data{};
  ~TLoaded() { FreeBmp(&Data); }
  // Pixels are stored row after row, so in a 32-wide strip (3, 2) is index 2*32+3 = 67; there is
  // no bounds check, so callers stay inside width and height.
  uint32_t Pixel(int x, int y) const { return Data.pixels[y * Data.width + x]; }
  // Whether the image at `left` (one of a strip) holds anything but the transparent colour.
  bool Drawn(int left, int width) const {
    // Scans every row of the columns [left, left+width), and the first pixel that is not the
    // transparent colour ends the search.
    for (int y = 0; y < Data.height; ++y) {
      for (int x = left; x < left + width; ++x) {
        if (Pixel(x, y) != Data.transparentColor) return true;
      }
    }
    return false;
  }
};

// One parameter of PictureTest: Load uses Key to choose LoadBmp or LoadNamedBmp, and Width and
// Height are the size the loaded picture must have.
struct TPictureCase {
  std::string Key;  // a glyph number, or a name
  int Width;
  int Height;
};

// Lets gtest name each parameterised case by its key instead of printing the struct's bytes.
void PrintTo(const TPictureCase& c, std::ostream* out) { *out << c.Key; }

// Only the first character is checked, so "8" counts as a number and "checked" as a name; an empty
// key counts as a name.
bool IsNumber(const std::string& key) { return !key.empty() && key[0] >= '0' && key[0] <= '9'; }

int Load(KwBitmapData& data, const std::string& key) {
  // A numeric key goes through std::stoi, so "39" loads glyph 39.
  return IsNumber(key) ? LoadBmp(&data, std::stoi(key)) : LoadNamedBmp(&data, key.c_str());
}

class PictureTest : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(PictureTest, LoadsWithItsSizeOnTheTransparentColour) {
  const TPictureCase& c = GetParam();
  TLoaded picture;
  // ASSERT ends the case here, so the pixel reads below never run on an empty bitmap.
  ASSERT_EQ(Load(picture.Data, c.Key), PZRES_OK);
  ASSERT_NE(picture.Data.pixels, nullptr);
  EXPECT_EQ(picture.Data.width, c.Width);
  EXPECT_EQ(picture.Data.height, c.Height);
  // The platform's bitmaps take their transparent colour from the bottom-left pixel by default.
  EXPECT_EQ(picture.Pixel(0, c.Height - 1), picture.Data.transparentColor);
  // The transparent colour must have its top eight bits clear.
  EXPECT_EQ(picture.Data.transparentColor & 0xFF000000u, 0u);
  // At least one pixel must differ from the transparent colour, so a picture that is all
  // background fails.
  EXPECT_TRUE(picture.Drawn(0, c.Width));
}

// Glyph 4 is twice as wide as it is high; the other glyphs are 16x16 squares.
INSTANTIATE_TEST_SUITE_P(Glyphs, PictureTest,
                         ::testing::Values(TPictureCase{"4", 32, 16}, TPictureCase{"8", 16, 16},
                                           TPictureCase{"9", 16, 16}, TPictureCase{"39", 16, 16},
                                           TPictureCase{"47", 16, 16}, TPictureCase{"81", 16, 16},
                                           TPictureCase{"82", 16, 16}, TPictureCase{"83", 16, 16}));

// The same pictures are loaded through their constants and through literal names, and the
// lower-case "checked" and mixed-case "Grayed" must load as well.
INSTANTIATE_TEST_SUITE_P(CheckBox, PictureTest,
                         ::testing::Values(TPictureCase{PZRES_PICTURE_CHECKED, 19, 14},
                                           TPictureCase{PZRES_PICTURE_UNCHECKED, 19, 14},
                                           TPictureCase{PZRES_PICTURE_GRAYED, 19, 14},
                                           TPictureCase{"checked", 19, 14}, TPictureCase{"Grayed", 19, 14}));

TEST(PzResD5Test, HighestNumberIsTheLastGlyphAndCoversEveryOther) {
  const int used[] = {PZRES_GLYPH_CLEAR_LIST,   PZRES_GLYPH_LOOKUP,          PZRES_GLYPH_DATE_SHORTCUT,
                      PZRES_GLYPH_NOTIFY_USERS, PZRES_GLYPH_DELETE_ROW,      PZRES_GLYPH_FOOTER_SIGNOFF,
                      PZRES_GLYPH_OK,           PZRES_GLYPH_OK_AND_EXIT};
  // GetMaxBmpID must be at least every glyph constant the program uses, and the number it returns
  // must itself load.
  for (int number : used) EXPECT_LE(number, GetMaxBmpID()) << number;
  TLoaded last;
  EXPECT_EQ(LoadBmp(&last.Data, GetMaxBmpID()), PZRES_OK);
}

TEST(PzResD5Test, ClearListHoldsADifferentDisabledImage) {
  TLoaded strip;
  ASSERT_EQ(LoadBmp(&strip.Data, PZRES_GLYPH_CLEAR_LIST), PZRES_OK);
  // The strip holds two square images side by side, so the height is the side of each; the right
  // half must be drawn and must differ from the left in at least one pixel.
  const int side = strip.Data.height;
  ASSERT_EQ(strip.Data.width, 2 * side);
  EXPECT_TRUE(strip.Drawn(side, side));
  bool differs = false;
  // The !differs test in both loop conditions stops the scan at the first differing pixel.
  for (int y = 0; y < side && !differs; ++y) {
    for (int x = 0; x < side && !differs; ++x) differs = strip.Pixel(x, y) != strip.Pixel(side + x, y);
  }
  EXPECT_TRUE(differs);
}

TEST(PzResD5Test, NumbersWithoutAPictureFailAndLeaveTheBitmapEmpty) {
  // Zero, negatives, numbers between glyphs, one past the highest, and both int extremes must all
  // answer not found.
  const int missing[] = {0, -1, 1, 5, 46, GetMaxBmpID() + 1, INT_MIN, INT_MAX};
  for (int number : missing) {
    // Filled with non-zero values so that the checks below show a failed load resets width and
    // height to 0 and pixels to null.
    KwBitmapData data{7, 7, nullptr, 7};
    EXPECT_EQ(LoadBmp(&data, number), PZRES_NOT_FOUND) << number;
    EXPECT_EQ(data.width, 0) << number;
    EXPECT_EQ(data.height, 0) << number;
    EXPECT_EQ(data.pixels, nullptr) << number;
    // Freeing the emptied bitmap after a failed load must be harmless.
    FreeBmp(&data);
  }
}

TEST(PzResD5Test, NamesWithoutAPictureFail) {
  // Names must match exactly: a prefix, a trailing space or newline, a glyph number as text and a
  // glyph's name are all unknown.
  const char* missing[] = {"", "CHECK", "CHECKED ", "UNCHECKED\n", "8", "LOOKUP"};
  for (const char* name : missing) {
    TLoaded picture;
    EXPECT_EQ(LoadNamedBmp(&picture.Data, name), PZRES_NOT_FOUND) << '"' << name << '"';
    EXPECT_EQ(picture.Data.pixels, nullptr);
  }
}

TEST(PzResD5Test, NullArgumentsAreRefused) {
  // Each null pointer answers PZRES_INVALID_ARGUMENT, and FreeBmp(nullptr) must simply return.
  EXPECT_EQ(LoadBmp(nullptr, PZRES_GLYPH_LOOKUP), PZRES_INVALID_ARGUMENT);
  EXPECT_EQ(LoadNamedBmp(nullptr, PZRES_PICTURE_CHECKED), PZRES_INVALID_ARGUMENT);
  TLoaded picture;
  EXPECT_EQ(LoadNamedBmp(&picture.Data, nullptr), PZRES_INVALID_ARGUMENT);
  FreeBmp(nullptr);
}

TEST(PzResD5Test, FreeEmptiesTheBitmapAndMayBeRepeated) {
  KwBitmapData data{};
  ASSERT_EQ(LoadBmp(&data, PZRES_GLYPH_DELETE_ROW), PZRES_OK);
  FreeBmp(&data);
  EXPECT_EQ(data.pixels, nullptr);
  EXPECT_EQ(data.width, 0);
  EXPECT_EQ(data.height, 0);
  // A second FreeBmp on an already emptied bitmap must do nothing.
  FreeBmp(&data);
}

TEST(PzResD5Test, EveryLoadGetsItsOwnPixels) {
  TLoaded first;
  TLoaded second;
  ASSERT_EQ(LoadBmp(&first.Data, PZRES_GLYPH_LOOKUP), PZRES_OK);
  ASSERT_EQ(LoadBmp(&second.Data, PZRES_GLYPH_LOOKUP), PZRES_OK);
  // Two loads of the same glyph get separate buffers, so writing into the first leaves the
  // second's pixel 0 at its transparent colour.
  EXPECT_NE(first.Data.pixels, second.Data.pixels);
  first.Data.pixels[0] = 0x123456;
  EXPECT_EQ(second.Pixel(0, 0), second.Data.transparentColor);
}

}  // namespace
