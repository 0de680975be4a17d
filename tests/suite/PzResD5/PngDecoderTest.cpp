/*
 * Tests DecodePng on PNG data written by libpng's simplified API. Colours come out as 32-bit words
 * with red in the lowest byte. Fully transparent pixels take the background colour passed in.
 * Empty, header-only, non-PNG, truncated or too-wide input throws std::runtime_error.
 */
#include "PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <stdexcept>
#include <vector>

namespace {

// The background passed to DecodePng, expected back for every fully transparent pixel.
constexpr uint32_t Fuchsia = 0x00FF00FF;

// A PNG file written by libpng from RGBA pixels, `width` x `height`, every pixel `rgba`.
std::vector<unsigned char> WritePng(int width, int height, std::vector<unsigned char> rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call only measures the needed size and the second writes into a buffer of that size.
  // The resize keeps just the bytes actually written.
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) throw std::runtime_error("size");
  std::vector<unsigned char> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) throw std::runtime_error("write");
  png.resize(size);
  return png;
}

TEST(PngDecoderTest, ColoursComeOutAsBgrWordsAndTransparentPixelsTakeTheBackground) {
  // Opaque red, opaque blue, fully transparent green.
  const auto png = WritePng(3, 1, {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0});
  const TDecodedPicture picture = DecodePng(png, Fuchsia);
  ASSERT_EQ(picture.Width, 3);
  ASSERT_EQ(picture.Height, 1);
  // Red (255,0,0) becomes 0x000000FF and blue becomes 0x00FF0000, so red sits in the lowest byte.
  // The transparent green gives the background instead of its colour.
  EXPECT_EQ(picture.Pixels, (std::vector<uint32_t>{0x000000FF, 0x00FF0000, Fuchsia}));
}

TEST(PngDecoderTest, RefusesWhatIsNotAPictureItCanTake) {
  const auto valid = WritePng(4, 4, std::vector<unsigned char>(4 * 4 * 4, 200));
  // A valid picture without its last 20 bytes.
  const std::vector<unsigned char> truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size()) - 20);
  // Only the first 8 bytes of a valid file, the PNG signature.
  const std::vector<unsigned char> headerOnly(valid.begin(), valid.begin() + 8);
  const std::vector<unsigned char> notPng{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  // One pixel wider than MaxPictureSide, so it is refused by size although the file itself is
  // valid.
  const auto tooWide = WritePng(MaxPictureSide + 1, 1, std::vector<unsigned char>((MaxPictureSide + 1) * 4, 0));
  const std::vector<std::vector<unsigned char>> cases{{}, headerOnly, notPng, truncated, tooWide};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_THROW(DecodePng(cases[i], Fuchsia), std::runtime_error) << "case " << i;
  }
}

}  // namespace
