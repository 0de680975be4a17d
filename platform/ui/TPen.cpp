/*
 * Registers the pen's published properties and keeps their values. Each setter calls OnChange only
 * when the value actually differs, so a listener hears nothing for a repeated assignment.
 */
#include "TPen.h"

#include "ClassBuilder.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TPen::StaticClass();
}

const EnumInfo& PenStyleEnum() {
  static const EnumInfo info("TPenStyle",
                             {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
  return info;
}

const ClassInfo& TPen::StaticClass() {
  static const ClassInfo& info = ClassBuilder<TPen>("TPen", TPersistent::StaticClass())
                                     .Ident("Color", &TPen::GetColor, &TPen::SetColor, ColorIdents(), clBlack)
                                     .Enum("Style", &TPen::GetStyle, &TPen::SetStyle, PenStyleEnum(), psSolid)
                                     .Property("Width", &TPen::GetWidth, &TPen::SetWidth, 1)
                                     .Build();
  return info;
}

void TPen::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  OnChange(this);
}

void TPen::SetWidth(int width) {
  // A negative width is dropped without notice, and the old width stays.
  if (width < 0 || width == FWidth) return;
  FWidth = width;
  OnChange(this);
}

void TPen::SetStyle(TPenStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  OnChange(this);
}

void TPen::Assign(const TPersistent& source) {
  const auto* pen = dynamic_cast<const TPen*>(&source);
  if (!pen) {
    TPersistent::Assign(source);
    return;
  }
  // Copies the fields directly rather than through the setters, so OnChange fires once below even
  // when nothing differed. A source that is not a TPen goes to the base class.
  FColor = pen->FColor;
  FWidth = pen->FWidth;
  FStyle = pen->FStyle;
  OnChange(this);
}
