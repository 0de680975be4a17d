/*
 * Converts text between UTF-8, UTF-16 and Windows code pages through ICU. Encoding runs UTF-8 to
 * UTF-16 to the code page, and decoding runs back the same way. Each call opens its own converter
 * from the code-page number, with '?' as the substitute. For code page 437, three control
 * characters are swapped to and from ICU's layout. ICU failures raise ECodePageError.
 */
#include "CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <utility>

namespace {

// Code pages 437 and 65001 get explicit ICU names. Any other number becomes windows-N, e.g. 1252
// gives windows-1252; a name ICU lacks fails in OpenConverter.
std::string ConverterName(int codePage) {
  switch (codePage) {
    case 437: return "ibm-437";
    case 65001: return "UTF-8";
    default: return "windows-" + std::to_string(codePage);
  }
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(int codePage) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(ConverterName(codePage).c_str(), &status));
  if (U_FAILURE(status)) throw ECodePageError("No conversion for code page " + std::to_string(codePage));
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  return converter;
}

// ICU's ibm-437 follows IBM's PC-data layout for three control bytes; the classic 437 table maps
// each of them to the code point of the same number. Pairs: classic code point (= the byte) and
// the code point ICU uses for that byte.
constexpr std::pair<char16_t, char16_t> Ibm437Controls[] = {{0x1A, 0x1C}, {0x1C, 0x7F}, {0x7F, 0x1A}};

// Swaps the three control characters between the classic and ICU's layout (`toIcu` before
// encoding, the reverse after decoding).
void Map437Controls(std::u16string& text, bool toIcu) {
  // Each character is swapped at most once. With toIcu, 0x1A becomes 0x1C, and the break keeps the
  // next pair from turning it into 0x7F.
  for (char16_t& ch : text) {
    for (const auto& [classic, icu] : Ibm437Controls) {
      if (ch == (toIcu ? classic : icu)) {
        ch = toIcu ? icu : classic;
        break;
      }
    }
  }
}

void Check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw ECodePageError(std::string(what) + ": " + u_errorName(status));
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // A measuring pass with no buffer. An overflow status is expected and carries the needed length;
  // any other failure means the input is invalid.
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR) Check(status, "Invalid UTF-8 text");
  std::u16string result(static_cast<size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  // A capacity of length + 1 lets ICU write the terminator into the slot std::u16string keeps past
  // its size.
  u_strFromUTF8(reinterpret_cast<UChar*>(result.data()), length + 1, nullptr, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  Check(status, "Invalid UTF-8 text");
  return result;
}

bool IsUtf8(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length and the range of the second byte; later bytes are 80..BF.
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // E0 needs A0 or more to rule out overlong forms, and ED stops at 9F to exclude surrogates. F0
    // needs 90 or more, and F4 stops at 8F to stay within U+10FFFF. C0, C1 and F5..FF are never
    // lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return false;
    // A sequence cut off by the end of the input fails here, before any byte past the end is read.
    if (bytes.size() - i < length) return false;
    if (byte(i + 1) < low || byte(i + 1) > high) return false;
    for (size_t k = 2; k < length; ++k)
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    i += length;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  auto* source = reinterpret_cast<const UChar*>(utf16.data());
  u_strToUTF8(nullptr, 0, &length, source, static_cast<int32_t>(utf16.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR) Check(status, "Invalid UTF-16 text");
  std::string result(static_cast<size_t>(length), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(result.data(), length + 1, nullptr, source, static_cast<int32_t>(utf16.size()), &status);
  Check(status, "Invalid UTF-16 text");
  return result;
}

std::string EncodeCodePage(std::string_view utf8, int codePage) {
  std::u16string wide = Utf8ToUtf16(utf8);
  if (codePage == 437) Map437Controls(wide, true);
  Converter converter = OpenConverter(codePage);
  // Allows four bytes per UTF-16 unit plus four, e.g. 3 units get 16 bytes. If ICU needs more, it
  // reports an overflow and Check raises; otherwise the result is cut to ICU's length.
  std::string result(wide.size() * 4 + 4, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucnv_fromUChars(converter.get(), result.data(), static_cast<int32_t>(result.size()),
                                   reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                                   &status);
  Check(status, "Encoding failed");
  result.resize(static_cast<size_t>(length));
  return result;
}

std::string DecodeCodePage(std::string_view bytes, int codePage) {
  Converter converter = OpenConverter(codePage);
  // One UTF-16 unit per input byte, plus room for a terminator; the string is then cut to the
  // decoded length.
  std::u16string wide(bytes.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(wide.data()),
                                 static_cast<int32_t>(wide.size()), bytes.data(), static_cast<int32_t>(bytes.size()),
                                 &status);
  Check(status, "Decoding failed");
  wide.resize(static_cast<size_t>(length));
  if (codePage == 437) Map437Controls(wide, false);
  return Utf16ToUtf8(wide);
}
