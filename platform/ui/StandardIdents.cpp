/*
 * Builds the shared identifier maps for colours, cursors, font charsets and modal results. Each is
 * a function-local static, created on the first call and returned by reference afterwards. Colours
 * are converted to text and back through the colour map, which writes unnamed values in hex.
 */
#include "StandardIdents.h"

#include "UiTypes.h"

const IdentMap& ColorIdents() {
  // Covers the sixteen basic colours, the system colours, clNone and clDefault, in hex style. A
  // colour with no entry here, such as 0x0000FF00 if no constant equals it, is written "$0000FF00"
  // and read back from that same text.
  static const IdentMap map("TColor",
                            {{clBlack, "clBlack"},
                             {clMaroon, "clMaroon"},
                             {clGreen, "clGreen"},
                             {clOlive, "clOlive"},
                             {clNavy, "clNavy"},
                             {clPurple, "clPurple"},
                             {clTeal, "clTeal"},
                             {clGray, "clGray"},
                             {clSilver, "clSilver"},
                             {clRed, "clRed"},
                             {clLime, "clLime"},
                             {clYellow, "clYellow"},
                             {clBlue, "clBlue"},
                             {clFuchsia, "clFuchsia"},
                             {clAqua, "clAqua"},
                             {clWhite, "clWhite"},
                             {clScrollBar, "clScrollBar"},
                             {clBackground, "clBackground"},
                             {clActiveCaption, "clActiveCaption"},
                             {clInactiveCaption, "clInactiveCaption"},
                             {clMenu, "clMenu"},
                             {clWindow, "clWindow"},
                             {clWindowFrame, "clWindowFrame"},
                             {clMenuText, "clMenuText"},
                             {clWindowText, "clWindowText"},
                             {clCaptionText, "clCaptionText"},
                             {clActiveBorder, "clActiveBorder"},
                             {clInactiveBorder, "clInactiveBorder"},
                             {clAppWorkSpace, "clAppWorkSpace"},
                             {clHighlight, "clHighlight"},
                             {clHighlightText, "clHighlightText"},
                             {clBtnFace, "clBtnFace"},
                             {clBtnShadow, "clBtnShadow"},
                             {clGrayText, "clGrayText"},
                             {clBtnText, "clBtnText"},
                             {clInactiveCaptionText, "clInactiveCaptionText"},
                             {clBtnHighlight, "clBtnHighlight"},
                             {cl3DDkShadow, "cl3DDkShadow"},
                             {cl3DLight, "cl3DLight"},
                             {clInfoText, "clInfoText"},
                             {clInfoBk, "clInfoBk"},
                             {clNone, "clNone"},
                             {clDefault, "clDefault"}},
                            IdentMap::NumberStyle::Hex8);
  // Callers receive a reference to the static, so the map must not be copied to outlive nothing;
  // it lives until program exit.
  return map;
}

const IdentMap& CursorIdents() {
  // Passing no style leaves unnamed cursor values to the constructor's default number style; a
  // name that appears twice would make only its first value reachable by FromIdent.
  static const IdentMap map("TCursor",
                            {{crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
                             {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
                             {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
                             {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                             {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
                             {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
                             {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
                             {crSizeAll, "crSizeAll"}});
  // The same map object is returned on every call, so callers may keep the reference.
  return map;
}

const IdentMap& CharsetIdents() {
  // The keys are the charset numbers as stored in fonts; for example, 204 reads and writes as
  // "RUSSIAN_CHARSET", while an unlisted value such as 5 stays a plain number.
  static const IdentMap map("TFontCharset", {{0, "ANSI_CHARSET"},
                                             {1, "DEFAULT_CHARSET"},
                                             {2, "SYMBOL_CHARSET"},
                                             {77, "MAC_CHARSET"},
                                             {128, "SHIFTJIS_CHARSET"},
                                             {129, "HANGEUL_CHARSET"},
                                             {130, "JOHAB_CHARSET"},
                                             {134, "GB2312_CHARSET"},
                                             {136, "CHINESEBIG5_CHARSET"},
                                             {161, "GREEK_CHARSET"},
                                             {162, "TURKISH_CHARSET"},
                                             {177, "HEBREW_CHARSET"},
                                             {178, "ARABIC_CHARSET"},
                                             {186, "BALTIC_CHARSET"},
                                             {204, "RUSSIAN_CHARSET"},
                                             {222, "THAI_CHARSET"},
                                             {238, "EASTEUROPE_CHARSET"},
                                             {255, "OEM_CHARSET"}});
  return map;
}

const IdentMap& ModalResultIdents() {
  // Listed in the order of the mr constants; a result not named here is written with the default
  // number style and read back from that number.
  static const IdentMap map("TModalResult", {{mrNone, "mrNone"},
                                             {mrOk, "mrOk"},
                                             {mrCancel, "mrCancel"},
                                             {mrAbort, "mrAbort"},
                                             {mrRetry, "mrRetry"},
                                             {mrIgnore, "mrIgnore"},
                                             {mrYes, "mrYes"},
                                             {mrNo, "mrNo"},
                                             {mrAll, "mrAll"},
                                             {mrNoToAll, "mrNoToAll"},
                                             {mrYesToAll, "mrYesToAll"}});
  return map;
}

// Goes through the map's ToText, so named colours become their identifiers and any other colour
// becomes eight-digit hex text.
std::string ColorToString(int32_t color) { return ColorIdents().ToText(color); }

// Throws EPropertyError for text that is neither a colour name nor a number; the 32-bit result is
// what the Hex8 style already sign-extended.
int32_t StringToColor(std::string_view text) { return static_cast<int32_t>(ColorIdents().FromText(text)); }
