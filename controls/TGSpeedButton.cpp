/*
 * Shows a picture from the bitmap library chosen by number. SetGlyphIndex stores the number, shows
 * it as the caption and calls LoadGlyph, which clears the caption only once a picture is in place.
 * Errors raised while loading are caught in SetGlyphIndex, and TGlyphLibrary::ClaimFailureReport
 * decides whether a box is shown.
 */
#include "TGSpeedButton.h"

#include "ClassBuilder.h"
#include "Dialogs.h"
#include "TGlyphLibrary.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TGSpeedButton::StaticClass();
}  // namespace

const char* const GlyphLoadErrorText = "读取 BMP 发生错误";

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

const ClassInfo& TGSpeedButton::StaticClass() {
  static const ClassInfo& info =
      ClassBuilder<TGSpeedButton>("TGSpeedButton", TSpeedButton::StaticClass())
          .Property("GlyphIndex", &TGSpeedButton::GetGlyphIndex, &TGSpeedButton::SetGlyphIndex, 0)
          .Property("HintIndex", &TGSpeedButton::GetHintIndex, &TGSpeedButton::SetHintIndex, 0)
          .Build();
  return info;
}

void TGSpeedButton::SetGlyphIndex(int index) {
  if (index == FGlyphIndex) return;
  // Stored before loading, so a failure keeps the number and its caption.
  FGlyphIndex = index;
  SetCaption(std::to_string(index));
  try {
    LoadGlyph(index);
  } catch (const std::exception&) {
    if (TGlyphLibrary::Current().ClaimFailureReport()) MessageDlg(GlyphLoadErrorText, mtError, SetOf(mbOK));
  }
}

void TGSpeedButton::CopyGlyph(const TGSpeedButton& other) {
  FGlyphIndex = other.FGlyphIndex;
  SetCaption(other.GetCaption());
  SetGlyph(other.GetGlyph());
  SetNumGlyphs(other.GetNumGlyphs());
}

void TGSpeedButton::LoadGlyph(int index) {
  TGlyphLibrary& library = TGlyphLibrary::Current();
  // Zero and numbers past the library's highest give no picture but keep the number as caption;
  // MaxBmpID raises when the library is missing.
  if (index == 0 || index > library.MaxBmpID()) {
    SetGlyph(nullptr);
    return;
  }
  TBitmap picture;
  if (!library.LoadBmp(picture, index))
    throw EGlyphLibraryError("The picture library has no picture " + std::to_string(index));
  SetGlyph(&picture);
  SetCaption("");
  // Height is above zero here, as Deliver refuses empty pictures; a 64 by 16 picture gives 4
  // images.
  SetNumGlyphs(picture.GetWidth() / picture.GetHeight());
}
