#include "TBitBtn.h"

#include <algorithm>

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TBitBtn::StaticClass();
}  // namespace

const EnumInfo& BitBtnKindEnum() {
  static const EnumInfo info("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                             "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
  return info;
}

const EnumInfo& ButtonLayoutEnum() {
  static const EnumInfo info("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
  return info;
}

int GlyphCountOf(const TBitmap& glyph, int current) {
  if (glyph.GetHeight() <= 0 || glyph.GetWidth() % glyph.GetHeight() != 0) return current;
  const int count = glyph.GetWidth() / glyph.GetHeight();
  return count >= 1 && count <= 4 ? count : current;
}

void AssignGlyph(TBitmap& glyph, const TBitmap* source, int& numGlyphs) {
  if (!source) {
    glyph.SetSize(0, 0);
    return;
  }
  glyph.Assign(*source);
  numGlyphs = GlyphCountOf(glyph, numGlyphs);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), FGlyph(std::make_unique<TBitmap>()) {}

const ClassInfo& TBitBtn::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TBitBtn>("TBitBtn", TButton::StaticClass())
          .Object("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph)
          .Enum("Kind", &TBitBtn::GetKind, &TBitBtn::SetKind, BitBtnKindEnum(), bkCustom)
          .Enum("Layout", &TBitBtn::GetLayout, &TBitBtn::SetLayout, ButtonLayoutEnum(), blGlyphLeft)
          .Property("Margin", &TBitBtn::GetMargin, &TBitBtn::SetMargin, -1)
          .Property("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs, 1)
          .Property("Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing, 4)
          .Build();
  return info;
}

void TBitBtn::SetGlyph(TBitmap* glyph) {
  AssignGlyph(*FGlyph, glyph, FNumGlyphs);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int count) { FNumGlyphs = std::clamp(count, 1, 4); }

void TBitBtn::SetKind(TBitBtnKind kind) {
  FKind = kind;
  if (kind == bkCustom) return;
  static constexpr TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                             mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
  SetModalResult(results[kind]);
  SetDefault(kind == bkOK || kind == bkYes);
  SetCancel(kind == bkCancel || kind == bkNo);
}
