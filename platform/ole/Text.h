#pragma once
// Small text routines under their classic names, shared by every layer. Texts are UTF-8; case
// rules apply to ASCII letters only, as the classic routines do.

#include <cstdint>
#include <string>
#include <string_view>

std::string Trim(std::string_view text);       // blanks and control characters at both ends
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // equal apart from letter case
// Equal apart from letter case, for the letters of every script ("É" and "é"); texts that are
// not valid UTF-8 are compared as SameText does.
bool AnsiSameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0 apart from letter case
bool TryStrToInt64(std::string_view text, int64_t& value);  // decimal or "$" hex, blanks around allowed
int64_t StrToInt64Def(std::string_view text, int64_t fallback);
int StrToIntDef(std::string_view text, int fallback);
bool TryStrToFloat(std::string_view text, double& value);  // "." as decimal separator
