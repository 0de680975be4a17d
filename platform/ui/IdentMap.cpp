/*
 * Maps integer property values to identifier names and back, falling back to numbers for values
 * that have no name. Lookups scan the pair list in order, so the first pair whose value or name
 * matches wins. Text conversion tries names first, then writes or reads decimal or eight-digit hex
 * according to the map's style. The shared maps for colours, cursors, font charsets and modal
 * results are each built once on first use and then reused.
 */
#include "IdentMap.h"

#include <cstdio>

#include "PropInfo.h"
#include "Text.h"
#include "UiTypes.h"

IdentMap::IdentMap(std::string typeName, std::vector<std::pair<int64_t, std::string>> idents, NumberStyle style)
    : FTypeName(std::move(typeName)), FIdents(std::move(idents)), FStyle(style) {}

std::optional<std::string> IdentMap::ToIdent(int64_t value) const {
  // Linear search; if two pairs share a value, the earlier pair's name is the one written.
  for (const auto& [v, ident] : FIdents)
    if (v == value) return ident;
  return std::nullopt;
}

std::optional<int64_t> IdentMap::FromIdent(std::string_view ident) const {
  // Names are compared with SameText; if two pairs share a name, the earlier pair's value is
  // returned.
  for (const auto& [v, name] : FIdents)
    if (SameText(name, ident)) return v;
  return std::nullopt;
}

std::string IdentMap::ToText(int64_t value) const {
  if (auto ident = ToIdent(value)) return *ident;
  // Decimal maps write an unnamed value as signed decimal, so 7 gives "7" and -3 gives "-3".
  if (FStyle == NumberStyle::Decimal) return std::to_string(value);
  char buffer[16];
  // Hex maps write only the low 32 bits, as "$" plus eight upper-case hex digits: -1 gives
  // "$FFFFFFFF" and 255 gives "$000000FF". The 16-byte buffer fits these 9 characters and the
  // terminator.
  std::snprintf(buffer, sizeof buffer, "$%.8X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return buffer;
}

int64_t IdentMap::FromText(std::string_view text) const {
  // The name lookup sees the text trimmed; the number parse below gets it as passed.
  if (auto value = FromIdent(Trim(text))) return *value;
  int64_t number = 0;
  // Text that is neither a known name nor a number TryStrToInt64 accepts throws EPropertyError
  // naming the map's type, for example "'abc' is not a valid TColor value".
  if (!TryStrToInt64(text, number))
    throw EPropertyError("'" + std::string(text) + "' is not a valid " + FTypeName + " value");
  // Hex maps keep the low 32 bits and sign-extend them, so 4294967295 comes back as -1, which
  // ToText writes as "$FFFFFFFF"; any bits above 32 are dropped.
  if (FStyle == NumberStyle::Hex8) return static_cast<int32_t>(static_cast<uint32_t>(number));
  return number;
}

const IdentMap& ColorIdents() {
  // Names the basic colours, the system colours, clNone and clDefault; any other colour is written
  // in hex, as Hex8 selects.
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
  return map;
}

const IdentMap& CursorIdents() {
  // No number style is passed, so unnamed cursor values use the constructor's default style.
  static const IdentMap map("TCursor",
                            {{crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
                             {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
                             {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
                             {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                             {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
                             {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
                             {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
                             {crSizeAll, "crSizeAll"}});
  return map;
}

const IdentMap& CharsetIdents() {
  // Only these charset numbers have names; any other charset value is written and read as a plain
  // number in the default style.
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
  // Modal results not listed here, such as custom codes, round-trip as numbers in the default
  // style.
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

// An unnamed colour such as 0x123456 becomes "$00123456".
std::string ColorToString(int32_t color) { return ColorIdents().ToText(color); }

// FromText's 64-bit result is narrowed to 32 bits; since the colour map already sign-extends from
// 32 bits, text written by ColorToString reads back unchanged.
int32_t StringToColor(std::string_view text) { return static_cast<int32_t>(ColorIdents().FromText(text)); }
