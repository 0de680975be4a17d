/*
 * Answers text sizes, form frame thicknesses and RGB values by fixed rules instead of asking real
 * fonts or windows, so each result depends only on its arguments.
 */
#include "FixedMetrics.h"

#include <iterator>

#include <unicode/uchar.h>

#include "TFont.h"
#include "Utf8Text.h"

namespace {

// Only the wide and full-width East Asian width classes count as a full cell; every other class,
// including ambiguous and neutral, gets a half cell.
bool IsWide(char32_t c) {
  int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

}  // namespace

TSize FixedTextExtent(const TFont& font, std::string_view text) {
  // A zero height falls back to 11; with p = 11 a half cell is (11 + 1) / 2 = 6, so "ab" measures
  // 12 by 11, and an empty text measures 0 by 11.
  int p = font.PixelHeight() == 0 ? 11 : font.PixelHeight();
  int width = 0;
  for (char32_t c : ToCodePoints(text)) width += IsWide(c) ? p : (p + 1) / 2;
  return {width, p};
}

TRect FixedFormFrame(TFormBorderStyle borderStyle) {
  switch (borderStyle) {
    case bsNone:
      return Rect(0, 0, 0, 0);
    case bsToolWindow:
    case bsSizeToolWin:
      return Rect(3, 19, 3, 3);
    case bsSizeable:
      return Rect(4, 23, 4, 4);
    default:
      return Rect(3, 22, 3, 3);
  }
}

TColor FixedColorToRGB(TColor color) {
  // A colour counts as a system colour only when all bits of clSystemColor are set; any other
  // colour keeps just its low 24 bits.
  if ((color & clSystemColor) != clSystemColor) return color & 0xFFFFFF;
  static const TColor palette[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464,
                                   0x000000, 0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933,
                                   0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0x000000, 0xFFFFFF,
                                   0x404040, 0xE3E3E3, 0x000000, 0xE1FFFF};
  // The low byte indexes the palette, and an index past its 25 entries answers 0.
  size_t index = static_cast<size_t>(color & 0xFF);
  return index < std::size(palette) ? palette[index] : 0;
}
