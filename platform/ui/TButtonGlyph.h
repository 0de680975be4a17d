#pragma once
// The picture of a button: a strip of up to four images of equal width (up, disabled, down,
// stay-down) and how many images it holds. Push buttons with a picture and speed buttons each hold
// one and hand their Glyph and NumGlyphs properties to it. OnChange tells the button when the
// picture changes, so that it paints itself again.

#include <cstdint>
#include <functional>
#include <memory>

#include "EnumInfo.h"
#include "TBitmap.h"

// Where a button's picture stands against its caption.
enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TButtonGlyph {
 public:
  TButtonGlyph();
  TButtonGlyph(const TButtonGlyph&) = delete;
  TButtonGlyph& operator=(const TButtonGlyph&) = delete;

  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // Copies `source` (nullptr empties the picture). A strip whose width is a whole multiple of its
  // height, 1 to 4 times, sets NumGlyphs to that multiple.
  void SetGlyph(const TBitmap* source);
  int GetNumGlyphs() const { return FNumGlyphs; }
  // Kept between 1 and 4.
  void SetNumGlyphs(int count);

  std::function<void()> OnChange;

 private:
  void Changed();

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
};

const EnumInfo& ButtonLayoutEnum();
