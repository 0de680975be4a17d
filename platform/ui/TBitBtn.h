#pragma once
// A push button with a picture (Glyph and NumGlyphs, kept by a TButtonGlyph as speed buttons keep
// theirs). A kind other than bkCustom gives the button the modal result of its kind, and OK/Yes
// make it the default, Cancel/No the cancel button.

#include "TButton.h"
#include "TButtonGlyph.h"

enum TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  TBitmap* GetGlyph() const { return FGlyph.GetGlyph(); }
  void SetGlyph(TBitmap* glyph) { FGlyph.SetGlyph(glyph); }
  int GetNumGlyphs() const { return FGlyph.GetNumGlyphs(); }
  void SetNumGlyphs(int count) { FGlyph.SetNumGlyphs(count); }
  TBitBtnKind GetKind() const { return FKind; }
  void SetKind(TBitBtnKind kind);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout layout) { FLayout = layout; }
  int GetMargin() const { return FMargin; }
  void SetMargin(int margin) { FMargin = margin; }
  int GetSpacing() const { return FSpacing; }
  void SetSpacing(int spacing) { FSpacing = spacing; }

 private:
  TButtonGlyph FGlyph;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

const EnumInfo& BitBtnKindEnum();
