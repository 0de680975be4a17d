/*
 * Decodes a PNG held in memory with libpng's simplified API into 0x00BBGGRR colours. TPngImage
 * owns the png_image, so png_image_free runs on every exit, including the throws from Fail.
 * DecodePng reads the header, refuses oversized sides, asks libpng for 8-bit RGB composed onto the
 * given background, then packs each 3-byte triple with Colour.
 */
#include "PngDecoder.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace {

// Releases what libpng holds for an image, however decoding ends.
class TPngImage {
 public:
  TPngImage() {
    // The simplified API needs the version set before png_image_begin_read_from_memory is called.
    FImage.version = PNG_IMAGE_VERSION;
  }
  ~TPngImage() { png_image_free(&FImage); }
  TPngImage(const TPngImage&) = delete;
  TPngImage& operator=(const TPngImage&) = delete;

  png_image& Image() { return FImage; }

 private:
  png_image FImage{};
};

[[noreturn]] void Fail(const png_image& image) {
  throw std::runtime_error(std::string("PNG picture: ") + image.message);
}

// Red goes to the lowest byte: bytes {0x12, 0x34, 0x56} give 0x00563412.
uint32_t Colour(const unsigned char* rgb) {
  return static_cast<uint32_t>(rgb[0]) | static_cast<uint32_t>(rgb[1]) << 8 | static_cast<uint32_t>(rgb[2]) << 16;
}

}  // namespace

TDecodedPicture DecodePng(std::span<const unsigned char> png, uint32_t background) {
  TPngImage reader;
  png_image& image = reader.Image();
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) Fail(image);
  // Checked before the pixel buffer is sized, so a header claiming huge sides never leads to a
  // width * height * 3 allocation.
  if (image.width > MaxPictureSide || image.height > MaxPictureSide) {
    throw std::runtime_error("PNG picture: larger than a glyph may be");
  }
  // Asking for RGB without alpha makes libpng compose any alpha onto the background handed to
  // png_image_finish_read.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  // Splits 0x00BBGGRR back into red, green and blue: 0x00FF00FF gives 255, 0, 255.
  png_color backgroundColour{static_cast<png_byte>(background & 0xFF), static_cast<png_byte>(background >> 8 & 0xFF),
                             static_cast<png_byte>(background >> 16 & 0xFF)};
  // A row stride of 0 lets libpng use the packed stride; no colour map is needed for RGB.
  if (!png_image_finish_read(&image, &backgroundColour, rgb.data(), 0, nullptr)) Fail(image);

  TDecodedPicture picture;
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * picture.Height);
  for (std::size_t offset = 0; offset + 3 <= rgb.size(); offset += 3) picture.Pixels.push_back(Colour(&rgb[offset]));
  return picture;
}
