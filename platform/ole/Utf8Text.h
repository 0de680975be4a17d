#pragma once
// Counting and cutting UTF-8 texts by characters rather than bytes.

#include <cstddef>
#include <string>
#include <string_view>

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!IsUtf8Continuation(c)) ++count;
  return count;
}

// The first `count` characters of the text (all of it when it has fewer).
inline std::string_view Utf8Prefix(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t n = 0; end < text.size() && n < count; ++n) {
    ++end;
    while (end < text.size() && IsUtf8Continuation(text[end])) ++end;
  }
  return text.substr(0, end);
}

// The first character of the text (empty for an empty text).
inline std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  size_t length = 1;
  while (length < text.size() && IsUtf8Continuation(text[length])) ++length;
  return text.substr(0, length);
}

// UTF-8 <-> code points, for texts handled character by character. Invalid UTF-8 bytes (and code
// points that are no characters) become U+FFFD.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view text);
