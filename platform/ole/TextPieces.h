#pragma once
// Reading the pieces of a setting's text: a whole integer, and a separated list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The whole text read as a decimal integer; nothing when it is empty, has anything else in it or
// does not fit.
std::optional<int> ReadInt(const std::string& text);
// The pieces of a text between `separator`s, each trimmed; an empty text gives one empty piece.
std::vector<std::string> SplitTrimmed(std::string_view text, char separator);
