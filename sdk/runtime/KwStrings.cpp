// Length-prefixed strings: a uint32_t byte length, the characters, then a terminating 0.

#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>

#include "kw_abi.h"

namespace {

// The largest byte count a string may have. With the 4-byte prefix and a terminator added, a block
// stays below 2^31 bytes, and every length also fits the int32_t lengths that ICU takes.
constexpr uint32_t kMaxBytes = 0x7FFFFFF0;

// Allocates the prefix, `byteCount` bytes (copied from `source`, or zeros) and a terminator of
// `terminatorSize` zero bytes; answers the address just after the prefix.
char* AllocPrefixed(const void* source, uint32_t byteCount, size_t terminatorSize) {
  if (byteCount > kMaxBytes) return nullptr;
  auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + byteCount + terminatorSize));
  if (!block) return nullptr;
  // The prefix holds the length in bytes, not characters, so a wide string of 3 units stores 6.
  std::memcpy(block, &byteCount, sizeof byteCount);
  char* text = block + sizeof(uint32_t);
  if (source)
    std::memcpy(text, source, byteCount);
  else
    std::memset(text, 0, byteCount);
  // The zero terminator comes after the counted bytes, so the text can also be read as
  // zero-terminated; it is not part of the length.
  std::memset(text + byteCount, 0, terminatorSize);
  return text;
}

// A null text reads as length 0, so null acts as an empty string for every length and conversion
// function.
uint32_t PrefixOf(const void* text) {
  if (!text) return 0;
  uint32_t byteCount = 0;
  std::memcpy(&byteCount, static_cast<const char*>(text) - sizeof(uint32_t), sizeof byteCount);
  return byteCount;
}

void FreePrefixed(void* text) {
  // Frees from the start of the block, 4 bytes before the text, so only pointers made by
  // AllocPrefixed may come here.
  if (text) std::free(static_cast<char*>(text) - sizeof(uint32_t));
}

}  // namespace

extern "C" {

KwWideString KwWideStringAlloc(const KwWideChar* units, uint32_t count) {
  // Checks the unit count before multiplying, so count * sizeof(KwWideChar) cannot wrap in
  // uint32_t.
  if (count > kMaxBytes / sizeof(KwWideChar)) return nullptr;
  return reinterpret_cast<KwWideString>(
      AllocPrefixed(units, count * static_cast<uint32_t>(sizeof(KwWideChar)), sizeof(KwWideChar)));
}

KwWideString KwWideStringFromUtf8(const char* text, uint32_t length) {
  // A null text is accepted only with length 0.
  if (!text && length > 0) return nullptr;
  if (length > static_cast<uint32_t>(INT32_MAX)) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  int32_t count = 0;
  // A first pass with no buffer only measures the UTF-16 units; U_BUFFER_OVERFLOW_ERROR is the
  // expected result of that pass, not a failure.
  u_strFromUTF8(nullptr, 0, &count, text, static_cast<int32_t>(length), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return nullptr;
  KwWideString result = KwWideStringAlloc(nullptr, static_cast<uint32_t>(count));
  if (!result) return nullptr;
  status = U_ZERO_ERROR;
  // A capacity of count + 1 covers the terminator the block already has. Ill-formed UTF-8 fails
  // here, and the string is freed.
  u_strFromUTF8(reinterpret_cast<UChar*>(result), count + 1, nullptr, text, static_cast<int32_t>(length), &status);
  if (U_FAILURE(status)) {
    KwWideStringFree(result);
    return nullptr;
  }
  return result;
}

char* KwWideStringToUtf8(const KwWideChar* text) {
  // Takes the length from the prefix rather than scanning for a zero, so embedded zeros convert
  // too.
  auto count = static_cast<int32_t>(KwWideStringLength(text));
  const auto* source = reinterpret_cast<const UChar*>(text);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8(nullptr, 0, &length, source, count, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return nullptr;
  char* result = KwAnsiStringAlloc(nullptr, static_cast<uint32_t>(length));
  if (!result) return nullptr;
  status = U_ZERO_ERROR;
  u_strToUTF8(result, length + 1, nullptr, source, count, &status);
  if (U_FAILURE(status)) {
    KwAnsiStringFree(result);
    return nullptr;
  }
  return result;
}

void KwWideStringFree(KwWideString text) { FreePrefixed(text); }

uint32_t KwWideStringLength(const KwWideChar* text) {
  return PrefixOf(text) / static_cast<uint32_t>(sizeof(KwWideChar));
}

// Byte strings get a single zero byte as terminator.
char* KwAnsiStringAlloc(const char* bytes, uint32_t length) { return AllocPrefixed(bytes, length, 1); }

void KwAnsiStringFree(char* bytes) { FreePrefixed(bytes); }

uint32_t KwAnsiStringLength(const char* bytes) { return PrefixOf(bytes); }

}  // extern "C"
