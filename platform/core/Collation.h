#pragma once
// Locale-aware comparison of texts, as lists sort them: the process locale's collation through
// ICU (the common root collation under the POSIX locale). CompareText/SameText of the text routines compare ASCII
// letters only; these compare every script.

#include <string_view>

int AnsiCompareText(std::string_view a, std::string_view b);  // letter case ignored
int AnsiCompareStr(std::string_view a, std::string_view b);   // letter case counts
