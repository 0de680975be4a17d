/*
 * Reads setting pieces: ReadInt wraps std::stoi and accepts only when every character was used,
 * and SplitTrimmed cuts at a separator and trims each piece.
 */
#include "TextPieces.h"

#include <exception>

#include "Text.h"

std::optional<int> ReadInt(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    // stoi stops before trailing characters, so "12x" or "12 " leaves some unused and is rejected.
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<std::string> SplitTrimmed(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    // Consecutive separators give empty pieces: "a,,b" yields three pieces.
    pieces.push_back(Trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}
