#pragma once
// Text <-> bytes in a Windows code page (936 GB, 950 Big5, 437 US DOS, 1252 Western, 65001 UTF-8,
// ...), through ICU; 437 keeps the classic table for its control bytes.
// Characters the code page lacks become '?', as the classic conversion does.

#include <stdexcept>
#include <string>
#include <string_view>

class ECodePageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 text -> bytes in the code page.
std::string EncodeCodePage(std::string_view utf8, int codePage);
// Bytes in the code page -> UTF-8 text.
std::string DecodeCodePage(std::string_view bytes, int codePage);
// UTF-8 <-> UTF-16, for the wide strings of the host interface. Invalid sequences raise.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points beyond
// U+10FFFF): what Utf8ToUtf16 accepts, checked without converting.
bool IsUtf8(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view utf16);
