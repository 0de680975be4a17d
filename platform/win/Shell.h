#pragma once
// Shell verbs on a file or address: "open" hands it to the desktop's opener (xdg-open), which
// runs on by itself; other verbs ("properties") have no counterpart here and answer false.

#include <string_view>

// True when the opener was started.
bool RunShellVerb(std::string_view verb, std::string_view target);
