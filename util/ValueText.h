#pragma once
// Small value routines of the date and string library.

#include <string>
#include <string_view>

#include "Variant.h"

Variant IfThenVar(bool flag, const Variant& a, const Variant& b);
// True when the value is empty or null.
bool VarIsBlank(const Variant& value);
// The text's number ("." as decimal separator), or the fallback when it is none.
double StrToFloatDefault(std::string_view text, double fallback);
// True exactly for "127.0.0.1".
bool IsLocalHostAddr(std::string_view address);
// The folder for temporary files, ending in "/".
std::string GetTempDirectory();
// The caption of a dialog button from its English name ("Yes" gives "是(&Y)"); other names are
// returned unchanged.
std::string LocalButtonCaption(std::string_view name);
