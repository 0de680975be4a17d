/*
 * Splits, counts and builds texts of separator-delimited fields, and offers replace-all and
 * right-padding helpers. CutFieldStr is the primitive GetFieldStr uses: it consumes the text from
 * the front, one field per call.
 */
#include "FieldText.h"

#include "Text.h"
#include "Utf8Text.h"

std::string GetFieldStr(std::string_view text, std::string_view separator, int n) {
  if (n < 1) return {};
  std::string rest(text);
  std::string field;
  for (int i = 0; i < n; ++i) {
    // Running out after the first field means the text has fewer than n fields: "a;b" with n = 3
    // gives "a", then "b", then empty. An empty text still yields "" for n = 1.
    if (rest.empty() && i > 0) return {};
    field = CutFieldStr(rest, separator);
  }
  return field;
}

int FieldCount(std::string_view text, std::string_view separator) {
  if (text.empty()) return 0;
  if (separator.empty()) return 1;
  int count = 1;
  // The search resumes after the whole separator, so overlapping matches are not counted twice.
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + separator.size()))
    ++count;
  return count;
}

std::string CutFieldStr(std::string& text, std::string_view separator) {
  size_t at = separator.empty() ? std::string::npos : text.find(separator);
  if (at == std::string::npos) {
    std::string whole = std::move(text);
    // Cleared explicitly because a moved-from string's contents are unspecified.
    text.clear();
    return whole;
  }
  std::string field = text.substr(0, at);
  text.erase(0, at + separator.size());
  return field;
}

std::string JoinCountedArray(std::string_view name, const Variant& values) {
  const Variant& array = values.Deref();
  if (!array.IsArray() || array.DimCount() != 1 || array.LowBound() > 0 || array.HighBound() < 0) return {};
  const std::string sep = "\x03";
  std::string result = std::string(name) + sep + VarToStr(array.At(0)) + sep;
  // A non-numeric element 0 counts as 0 and joins no elements, although its text is still written.
  int count = StrToIntDef(VarToStr(array.At(0)), 0);
  for (int i = 1; i <= count && i <= array.HighBound(); ++i) result += VarToStr(array.At(i)) + sep;
  return result;
}

std::string ReplaceAllStr(std::string_view text, std::string_view oldText, std::string_view newText, bool trim) {
  std::string result(text);
  if (!oldText.empty() && !AnsiSameText(oldText, newText)) {
    // Searching again from the start would never end when the new text brings the old one back.
    bool singlePass = newText.find(oldText) != std::string_view::npos;
    size_t from = 0;
    for (size_t at = result.find(oldText); at != std::string::npos; at = result.find(oldText, from)) {
      result.replace(at, oldText.size(), newText);
      // Example: replacing "a" with "ab" in "aa" continues after each inserted "ab" and gives
      // "abab".
      from = singlePass ? at + newText.size() : 0;
    }
  }
  return trim ? Trim(result) : result;
}

std::string PadRightStr(std::string_view text, int width, std::string_view fill) {
  std::string result(text);
  std::string_view filler = fill.empty() ? std::string_view(" ") : FirstCharacter(fill);
  // Width counts UTF-8 characters, not bytes, and only the fill's first character is used.
  for (size_t length = Utf8Length(text); static_cast<int>(length) < width; ++length) result += filler;
  return result;
}
