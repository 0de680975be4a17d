#pragma once
// A speed button whose picture is chosen by number from the suite's bitmap library
// (TGlyphLibrary) instead of being stored with the form. The number shows as the caption until a
// picture is loaded; a failure while loading is reported with an error box.

#include "TSpeedButton.h"

// The glyph numbers the report forms use.
constexpr int GlyphClearList = 4;
constexpr int GlyphLookup = 8;
constexpr int GlyphDateShortcut = 9;
constexpr int GlyphNotifyUsers = 39;
constexpr int GlyphDeleteRow = 47;
constexpr int GlyphFooterLookup = 81;

// The text of the error box of a picture that could not be loaded.
extern const char* const GlyphLoadErrorText;

class TGSpeedButton : public TSpeedButton {
 public:
  explicit TGSpeedButton(TComponent* owner);

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  int GetGlyphIndex() const { return FGlyphIndex; }
  // Only a different number does anything: it shows as the caption; 0 or a number above the
  // library's highest empties the picture; otherwise the picture is loaded, the caption cleared
  // and NumGlyphs set to the number of square images in it. A failure shows the error box and
  // keeps the number.
  void SetGlyphIndex(int index);
  // Takes another button's number, caption and picture as they are, without loading again.
  void CopyGlyph(const TGSpeedButton& other);
  int GetHintIndex() const { return FHintIndex; }
  void SetHintIndex(int index) { FHintIndex = index; }

 private:
  void LoadGlyph(int index);

  int FGlyphIndex = 0;
  int FHintIndex = 0;
};
