#include "CodePageText.h"

#include <functional>

#include "AlertLog.h"
#include "CodePage.h"
#include "SystemInfo.h"

namespace {

// Converts one value in place; `single` is set when the value stands alone, outside any array.
using Converter = std::function<void(Variant& item, bool single)>;

// Applies the conversion to a value, to the elements of a one-dimensional array and the arrays
// nested in it, or to the cells of a two-dimensional array (arrays in cells stay as they are).
void ConvertStrings(Variant& value, const Converter& convert) {
  if (!value.IsArray()) {
    convert(value, true);
    return;
  }
  if (value.DimCount() == 1) {
    for (int i = value.LowBound(1); i <= value.HighBound(1); ++i) {
      Variant& item = value.At(i);
      if (item.IsArray())
        ConvertStrings(item, convert);
      else
        convert(item, false);
    }
    return;
  }
  for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
    for (int j = value.LowBound(2); j <= value.HighBound(2); ++j) {
      Variant& cell = value.At(i, j);
      if (!cell.IsArray()) convert(cell, false);
    }
}

// Runs the conversion on a copy; on failure writes the alert line and answers the plain copy.
Variant ConvertCopy(const Variant& value, const Converter& convert, const char* line) {
  Variant copy = value.Deref();
  if (copy.IsBlank()) return copy;
  try {
    Variant result = copy;
    ConvertStrings(result, convert);
    return result;
  } catch (const std::exception& error) {
    std::string base = AlertInstallFolder();
    WriteAlertLogIn(base.empty() ? ProgramFolder() : base, "libstrs", std::string(line) + error.what(), "D");
    return copy;
  }
}

// Converts with the code page, then with the system's ANSI code page when that gives nothing;
// empty when neither can convert.
std::string ConvertWithFallback(std::string_view input, int codePage,
                                std::string (*convert)(std::string_view, int)) {
  for (int page : {codePage, AnsiCodePage()}) {
    try {
      std::string output = convert(input, page);
      if (!output.empty() || input.empty()) return output;
    } catch (const ECodePageError&) {
    }
  }
  return {};
}

}  // namespace

std::string WideToCodePage(std::string_view text, int codePage) {
  return ConvertWithFallback(text, codePage, EncodeCodePage);
}

std::string CodePageToWide(std::string_view bytes, int codePage) {
  return ConvertWithFallback(bytes, codePage, DecodeCodePage);
}

Variant VarToCodePage(const Variant& value, int codePage) {
  return ConvertCopy(
      value,
      [codePage](Variant& item, bool single) {
        if (item.IsUnicodeString() || (single && item.IsAnsiString() && item.AsAnsi().CodePage != codePage))
          item = Variant::Ansi(EncodeCodePage(item.ToString(), codePage), codePage);
      },
      "LINE[2735] ");
}

Variant VarFromCodePage(const Variant& value, int codePage) {
  return ConvertCopy(
      value,
      [codePage](Variant& item, bool) {
        if (item.IsAnsiString()) item = Variant(DecodeCodePage(item.AsAnsi().Bytes, codePage));
      },
      "LINE[115] ");
}
