#pragma once
// Decodes a PNG picture held in memory into 24-bit colours.

#include <cstdint>
#include <span>
#include <vector>

struct TDecodedPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // colours 0x00BBGGRR, row by row from the top
};

// The largest width or height accepted; glyphs are a few dozen pixels.
inline constexpr int MaxPictureSide = 1024;

// Pixels of a picture with an alpha channel are composed onto `background` (0x00BBGGRR).
// Throws std::runtime_error when the bytes are not a PNG picture libpng can read, or when a side
// is larger than MaxPictureSide.
TDecodedPicture DecodePng(std::span<const unsigned char> png, uint32_t background);
