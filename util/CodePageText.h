#pragma once
// Code-page conversion of texts and of whole variant values, for values exchanged as bytes.
// Inside the program texts are UTF-8; the variant's 8-bit string kind holds bytes in a code page.

#include <string>
#include <string_view>

#include "Variant.h"

// The text's bytes in the code page; the system's ANSI code page (AnsiCodePage) when that gives
// nothing; empty when neither converts (an invalid UTF-8 text).
std::string WideToCodePage(std::string_view text, int codePage);
// The bytes decoded from the code page; the system's ANSI code page when that gives nothing.
std::string CodePageToWide(std::string_view bytes, int codePage);
// A copy of the value with its Unicode strings encoded into 8-bit strings of the code page: a
// single string (a single 8-bit one in another code page is re-encoded), the elements of a
// one-dimensional array and of arrays nested in it, the cells of a two-dimensional array.
// A failed conversion is written to the "libstrs" alert file and gives the unconverted copy.
Variant VarToCodePage(const Variant& value, int codePage);
// A copy of the value with its 8-bit strings decoded from the code page into Unicode strings,
// reaching the same elements as VarToCodePage. Unicode strings are already decoded and stay.
Variant VarFromCodePage(const Variant& value, int codePage);
