// The exported C functions. Each answers a status; nothing raised inside leaves them.

#include "PzResD5.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "PictureCatalogue.h"
#include "PngDecoder.h"

namespace {

// Fuchsia fills the background of every picture; it is the transparent colour.
constexpr uint32_t KeyColour = 0x00FF00FF;

// Copies the decoded pixels into a malloc'd block so that FreeBmp's std::free matches the
// allocation. The bitmap's fields are set only after decoding and copying succeed, so on any
// failure the bitmap the caller cleared stays empty.
int Deliver(const TEmbeddedPicture& picture, KwBitmapData& bitmap) {
  TDecodedPicture decoded = DecodePng({picture.Png, picture.Size}, KeyColour);
  const std::size_t bytes = decoded.Pixels.size() * sizeof(uint32_t);
  auto* pixels = static_cast<uint32_t*>(std::malloc(bytes));
  if (pixels == nullptr) return PZRES_OUT_OF_MEMORY;
  std::memcpy(pixels, decoded.Pixels.data(), bytes);
  bitmap.width = decoded.Width;
  bitmap.height = decoded.Height;
  bitmap.pixels = pixels;
  bitmap.transparentColor = KeyColour;
  return PZRES_OK;
}

// Keeps every exception inside the library: bad_alloc becomes PZRES_OUT_OF_MEMORY, anything else,
// such as DecodePng's runtime_error, becomes PZRES_BAD_PICTURE.
int Load(KwBitmapData& bitmap, const TEmbeddedPicture* picture) noexcept {
  if (picture == nullptr) return PZRES_NOT_FOUND;
  try {
    return Deliver(*picture, bitmap);
  } catch (const std::bad_alloc&) {
    return PZRES_OUT_OF_MEMORY;
  } catch (...) {
    return PZRES_BAD_PICTURE;
  }
}

}  // namespace

extern "C" {

PZRES_API int GetMaxBmpID(void) { return HighestGlyphNumber(); }

PZRES_API int LoadBmp(KwBitmapData* bitmap, int index) {
  if (bitmap == nullptr) return PZRES_INVALID_ARGUMENT;
  *bitmap = KwBitmapData{};
  return Load(*bitmap, FindGlyph(index));
}

PZRES_API int LoadNamedBmp(KwBitmapData* bitmap, const char* name) {
  if (bitmap == nullptr) return PZRES_INVALID_ARGUMENT;
  *bitmap = KwBitmapData{};
  // The bitmap is cleared before the name is checked, so a NULL name still leaves it empty.
  if (name == nullptr) return PZRES_INVALID_ARGUMENT;
  return Load(*bitmap, FindNamedPicture(std::string_view(name)));
}

PZRES_API void FreeBmp(KwBitmapData* bitmap) {
  if (bitmap == nullptr) return;
  // std::free ignores a null pointer, and the bitmap is cleared afterwards, so a second FreeBmp on
  // it does nothing.
  std::free(bitmap->pixels);
  *bitmap = KwBitmapData{};
}

}  // extern "C"
