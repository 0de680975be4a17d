#pragma once
// Checks of what goes into a document, so that whatever the layer writes parses back the same.

#include <string_view>

// Raises EXmlError unless the text is valid UTF-8 made only of characters XML 1.0 allows
// (no NUL, no control characters other than tab, line feed and carriage return).
void CheckXmlText(std::string_view text);
// Raises EXmlError unless the text is an XML name (such as "Root", "R1", "xml:lang").
void CheckXmlName(std::string_view name);
