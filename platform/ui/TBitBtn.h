#pragma once
// A push button with a picture. The glyph is a strip of up to four images of equal width (up,
// disabled, down, stay-down); assigning a bitmap whose width is a whole multiple of its height sets
// NumGlyphs to that multiple. A kind other than bkCustom gives the button the modal result of its
// kind, and OK/Yes make it the default, Cancel/No the cancel button.

#include "TBitmap.h"
#include "TButton.h"

enum TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* glyph);
  int GetNumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int count);
  TBitBtnKind GetKind() const { return FKind; }
  void SetKind(TBitBtnKind kind);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout layout) { FLayout = layout; }
  int GetMargin() const { return FMargin; }
  void SetMargin(int margin) { FMargin = margin; }
  int GetSpacing() const { return FSpacing; }
  void SetSpacing(int spacing) { FSpacing = spacing; }

 private:
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

const EnumInfo& BitBtnKindEnum();
const EnumInfo& ButtonLayoutEnum();
// The number of images in a glyph strip: width / height when that divides evenly and gives 1 to
// 4 images, else `current`.
int GlyphCountOf(const TBitmap& glyph, int current);
// Copies `source` into a button's glyph (nullptr empties it) and takes its number of images.
void AssignGlyph(TBitmap& glyph, const TBitmap* source, int& numGlyphs);
