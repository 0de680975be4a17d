#pragma once
// The PNG pictures compiled into the library. The build generates their table from the files in
// pictures/ (see cmake/EmbedPictures.cmake for how a file name becomes a number or a name).

#include <cstddef>
#include <span>

struct TEmbeddedPicture {
  int Number;        // glyph number; 0 for a picture found by name
  const char* Name;  // upper-case name; "" for a glyph
  const unsigned char* Png;
  std::size_t Size;
};

std::span<const TEmbeddedPicture> EmbeddedPictures();
