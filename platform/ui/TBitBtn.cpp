/*
 * Registers TBitBtn's published glyph, kind and layout properties, and maps each button kind onto
 * TButton's modal result, Default and Cancel settings.
 */
#include "TBitBtn.h"

#include "ClassBuilder.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TBitBtn::StaticClass();
}  // namespace

const EnumInfo& BitBtnKindEnum() {
  static const EnumInfo info("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                             "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
  return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
  // Any change to the glyph bitmap or to its image count repaints the button.
  FGlyph.OnChange = [this] { Invalidate(); };
}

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

void TBitBtn::SetKind(TBitBtnKind kind) {
  FKind = kind;
  // bkCustom leaves ModalResult, Default and Cancel as they were.
  if (kind == bkCustom) return;
  // Indexed by the kind, so the entries follow TBitBtnKind's order; bkHelp and bkClose carry no
  // modal result. Example: bkCancel gives mrCancel, Cancel true and Default false.
  static constexpr TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                             mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
  SetModalResult(results[kind]);
  SetDefault(kind == bkOK || kind == bkYes);
  SetCancel(kind == bkCancel || kind == bkNo);
}
