/*
 * Looks up the embedded PNG pictures by linear scans over the EmbeddedPictures table, answering
 * the first match or null. Glyphs are found by a positive number, and named pictures (number 0) by
 * a name compared ignoring ASCII case.
 */
#include "PictureCatalogue.h"

#include <algorithm>

namespace {

// Only a to z change; every other byte, UTF-8 included, compares exactly.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

const TEmbeddedPicture* FindGlyph(int number) {
  if (number <= 0) return nullptr;
  for (const TEmbeddedPicture& picture : EmbeddedPictures()) {
    if (picture.Number == number) return &picture;
  }
  return nullptr;
}

const TEmbeddedPicture* FindNamedPicture(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const TEmbeddedPicture& picture : EmbeddedPictures()) {
    if (picture.Number == 0 && SameName(picture.Name, name)) return &picture;
  }
  return nullptr;
}

// Answers 0 when the table holds no glyph.
int HighestGlyphNumber() {
  int highest = 0;
  for (const TEmbeddedPicture& picture : EmbeddedPictures()) highest = std::max(highest, picture.Number);
  return highest;
}
