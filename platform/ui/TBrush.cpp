/*
 * Registers TBrush's published Color and Style properties and implements the brush's setters and
 * Assign, which notify through OnChange.
 */
#include "TBrush.h"

#include "ClassBuilder.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TBrush::StaticClass();
}

const EnumInfo& BrushStyleEnum() {
  static const EnumInfo info("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                             "bsBDiagonal", "bsCross", "bsDiagCross"});
  return info;
}

const ClassInfo& TBrush::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TBrush>("TBrush", TPersistent::StaticClass())
                                     .Ident("Color", &TBrush::GetColor, &TBrush::SetColor, ColorIdents(), clWhite)
                                     .Enum("Style", &TBrush::GetStyle, &TBrush::SetStyle, BrushStyleEnum(), bsSolid)
                                     .Build();
  return info;
}

void TBrush::SetColor(TColor color) {
  // Setting the same colour or style returns early, so OnChange fires only on a real change.
  if (color == FColor) return;
  FColor = color;
  OnChange(this);
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  OnChange(this);
}

void TBrush::Assign(const TPersistent& source) {
  const auto* brush = dynamic_cast<const TBrush*>(&source);
  if (!brush) {
    TPersistent::Assign(source);
    return;
  }
  // Unlike the setters, Assign fires OnChange even when the values were already equal. A source of
  // another persistent type goes to TPersistent::Assign.
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  OnChange(this);
}
