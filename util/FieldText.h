#pragma once
// Delimited texts: fields joined by a separator text (the suite uses the control characters 1
// between columns, 3 between fields, 4 between rows, 5 between list entries, and ";" or "-" in
// configuration strings). Field numbers start at 1.

#include <string>
#include <string_view>

#include "Variant.h"

// The n-th field; empty when the text has fewer than n fields or n < 1.
std::string GetFieldStr(std::string_view text, std::string_view separator, int n);
// 0 for an empty text, otherwise the number of separators + 1.
int FieldCount(std::string_view text, std::string_view separator);
// The part before the first separator; `text` keeps the part after it. Without a separator the
// whole text is answered and `text` is emptied.
std::string CutFieldStr(std::string& text, std::string_view separator);
// name, #3, element 0, #3, then elements 1..k each followed by #3, k being element 0 as an
// integer (elements beyond the array's end are not there to join). Empty for a non-array.
std::string JoinCountedArray(std::string_view name, const Variant& values);
// Every occurrence of oldText replaced by newText, searching again from the start after each
// replacement; nothing is replaced when the two are equal apart from letter case (in any script:
// "É" and "é" count as equal). When newText contains oldText each original occurrence is
// replaced once. Trimmed at the end when asked.
std::string ReplaceAllStr(std::string_view text, std::string_view oldText, std::string_view newText, bool trim);
// The text filled on the right up to `width` characters; a longer text is returned unchanged.
std::string PadRightStr(std::string_view text, int width, std::string_view fill = " ");
