/*
 * Holds font attributes and reports changes. Each setter compares with the stored value and
 * returns early, so OnChange fires only on a real change. Size is not stored but derived from
 * Height, and Assign copies all six stored fields at once with a single OnChange. The registration
 * publishes the attributes with defaults equal to the field initialisers.
 */
#include "TFont.h"

#include <cmath>

#include "ClassBuilder.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TFont::StaticClass();
}

const EnumInfo& FontStyleEnum() {
  static const EnumInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return info;
}

const EnumInfo& FontPitchEnum() {
  static const EnumInfo info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  return info;
}

const ClassInfo& TFont::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TFont>("TFont", TPersistent::StaticClass())
          .Ident("Charset", &TFont::GetCharset, &TFont::SetCharset, CharsetIdents(), DEFAULT_CHARSET)
          .Ident("Color", &TFont::GetColor, &TFont::SetColor, ColorIdents(), clWindowText)
          .Property("Height", &TFont::GetHeight, &TFont::SetHeight, -11)
          .Property("Name", &TFont::GetName, &TFont::SetName, "MS Sans Serif")
          .Enum("Pitch", &TFont::GetPitch, &TFont::SetPitch, FontPitchEnum(), fpDefault)
          .Property("Size", &TFont::GetSize, &TFont::SetSize, 8)
          .Set("Style", &TFont::GetStyle, &TFont::SetStyle, FontStyleEnum(), 0)
          .Build();
  return info;
}

void TFont::Changed() { OnChange(this); }

void TFont::SetName(const std::string& name) {
  // An empty name is ignored and the old name stays.
  if (name.empty() || name == FName) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

// Points <-> pixels at 96 per inch, rounded half away from zero as the classic integer scaling does.
int TFont::GetSize() const { return -static_cast<int>(std::lround(static_cast<double>(FHeight) * 72 / PixelsPerInch)); }

// Example: Size 8 gives 8 * 96 / 72 = 10.67, rounded to 11, so Height becomes -11; GetSize then
// gives -(-11 * 72 / 96 = -8.25, rounded to -8) = 8.
void TFont::SetSize(int size) {
  // SetHeight compares, so a size that maps to the current height fires no OnChange.
  SetHeight(-static_cast<int>(std::lround(static_cast<double>(size) * PixelsPerInch / 72)));
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == FCharset) return;
  FCharset = charset;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == FPitch) return;
  FPitch = pitch;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FCharset == other.FCharset && FColor == other.FColor &&
         FStyle == other.FStyle && FPitch == other.FPitch;
}

void TFont::Assign(const TPersistent& source) {
  // A source that is not a TFont goes to the base Assign.
  const auto* font = dynamic_cast<const TFont*>(&source);
  if (!font) {
    TPersistent::Assign(source);
    return;
  }
  // An identical font fires no OnChange.
  if (SameAs(*font)) return;
  // The fields are copied directly, not through the setters, so only one OnChange fires; SetName's
  // empty-name check is not applied here.
  FName = font->FName;
  FHeight = font->FHeight;
  FCharset = font->FCharset;
  FColor = font->FColor;
  FStyle = font->FStyle;
  FPitch = font->FPitch;
  Changed();
}
