/*
 * Converts between UTF-8 and code points with ICU's macros, replacing whatever cannot be decoded
 * or encoded with U+FFFD.
 */
#include "Utf8Text.h"

#include <cstdint>

#include <unicode/utf8.h>

std::u32string ToCodePoints(std::string_view utf8) {
  std::u32string result;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 ch;
    U8_NEXT(bytes, i, length, ch);
    // U8_NEXT yields a negative value for an ill-formed sequence and moves past it, so decoding
    // always advances.
    result.push_back(ch < 0 ? U'\uFFFD' : static_cast<char32_t>(ch));
  }
  return result;
}

std::string FromCodePoints(std::u32string_view text) {
  std::string result;
  for (char32_t ch : text) {
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(ch), failed);
    if (failed) {
      // The length is reset so that only the replacement character's bytes are appended.
      length = 0;
      U8_APPEND_UNSAFE(buffer, length, 0xFFFD);
    }
    result.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
  }
  return result;
}
