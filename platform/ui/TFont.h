#pragma once
// A font: name, height in pixels (negative: character height without internal leading), size in
// points at 96 pixels per inch, character set, colour, style and pitch. OnChange fires after
// every change.

#include <string>

#include "ControlEvents.h"
#include "TPersistent.h"
#include "UiTypes.h"

class TFont : public TPersistent {
 public:
  static constexpr int PixelsPerInch = 96;

  TFont() = default;
  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& name);
  int GetHeight() const { return FHeight; }
  void SetHeight(int height);
  int GetSize() const;
  void SetSize(int size);
  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset charset);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch pitch);
  // The character height in pixels, whichever way Height is given.
  int PixelHeight() const { return FHeight < 0 ? -FHeight : FHeight; }

  void Assign(const TPersistent& source) override;
  bool SameAs(const TFont& other) const;

  TNotifyEvent OnChange;

 private:
  void Changed();

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  TFontPitch FPitch = fpDefault;
};

const EnumInfo& FontStyleEnum();
const EnumInfo& FontPitchEnum();
