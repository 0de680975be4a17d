/*
 * Keeps a button's glyph bitmap and image count, and forwards the bitmap's change events to
 * OnChange.
 */
#include "TButtonGlyph.h"

#include <algorithm>

namespace {

// The number of images in a strip: width / height when that divides evenly and gives 1 to 4
// images, else `current`.
int GlyphCountOf(const TBitmap& glyph, int current) {
  if (glyph.GetHeight() <= 0 || glyph.GetWidth() % glyph.GetHeight() != 0) return current;
  const int count = glyph.GetWidth() / glyph.GetHeight();
  return count >= 1 && count <= 4 ? count : current;
}

}  // namespace

const EnumInfo& ButtonLayoutEnum() {
  static const EnumInfo info("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
  return info;
}

TButtonGlyph::TButtonGlyph() : FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
}

void TButtonGlyph::SetGlyph(const TBitmap* source) {
  if (!source) {
    // A null source empties the bitmap and keeps the image count.
    FGlyph->SetSize(0, 0);
    return;
  }
  FGlyph->Assign(*source);
  // Assign already fires Changed through the bitmap. The count is then taken from the strip's
  // shape; for example, a 64x16 strip gives 4.
  SetNumGlyphs(GlyphCountOf(*FGlyph, FNumGlyphs));
}

void TButtonGlyph::SetNumGlyphs(int count) {
  // Out-of-range counts are clamped: 0 becomes 1, and 7 becomes 4.
  count = std::clamp(count, 1, 4);
  if (count == FNumGlyphs) return;
  FNumGlyphs = count;
  Changed();
}

void TButtonGlyph::Changed() {
  if (OnChange) OnChange();
}
