#pragma once
// Finds the embedded pictures by glyph number or by name.

#include <string_view>

#include "EmbeddedPictures.h"

// nullptr when no glyph has that number (0 and negative numbers never have one).
const TEmbeddedPicture* FindGlyph(int number);
// nullptr when no picture has that name; ASCII letter case is ignored.
const TEmbeddedPicture* FindNamedPicture(std::string_view name);
// The highest glyph number; 0 when there are no glyphs.
int HighestGlyphNumber();
