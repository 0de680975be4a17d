/*
 * Implements the classic text routines over UTF-8 bytes. Trimming and the ASCII-only case rules
 * work byte by byte, so bytes of multi-byte characters are never changed; only AnsiSameText
 * converts to UTF-16 and applies ICU case folding. The number readers trim first, then accept the
 * whole text or nothing, and leave the output untouched on failure.
 */
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "CodePage.h"

namespace {

// Every byte up to and including the space counts, so ASCII control characters are blanks but
// bytes above 127 are not.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return std::string(text.substr(i));
}

std::string TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), Upper);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), Lower);
  return result;
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Differences are of lowered unsigned bytes, so "a" against "B" gives 'a' - 'b' = -1.
    int d = static_cast<unsigned char>(Lower(a[i])) - static_cast<unsigned char>(Lower(b[i]));
    if (d != 0) return d;
  }
  // When one text is a prefix of the other, the shorter sorts first.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::u16string wideA, wideB;
  try {
    wideA = Utf8ToUtf16(a);
    wideB = Utf8ToUtf16(b);
  } catch (const ECodePageError&) {
    return SameText(a, b);
  }
  UErrorCode status = U_ZERO_ERROR;
  // Full case folding compares the UTF-16 texts; a failing ICU status counts as different texts.
  const int32_t order = u_strCaseCompare(reinterpret_cast<const UChar*>(wideA.data()), static_cast<int32_t>(wideA.size()),
                                         reinterpret_cast<const UChar*>(wideB.data()), static_cast<int32_t>(wideB.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
  return U_SUCCESS(status) && order == 0;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
  std::string t = Trim(text);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  bool negative = false;
  if (begin < end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
  int base = 10;
  if (begin < end && *begin == '$') {
    base = 16;
    ++begin;
  }
  // An empty digit part, as in "-" or "$", fails, as does a second sign.
  if (begin == end || *begin == '+' || *begin == '-') return false;
  uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(begin, end, magnitude, base);
  if (ec != std::errc() || ptr != end) return false;
  // A negative value may reach one past INT64_MAX: "-9223372036854775808" is accepted,
  // "9223372036854775808" is not.
  uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Negating in unsigned arithmetic avoids signed overflow for that smallest value.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int64_t StrToInt64Def(std::string_view text, int64_t fallback) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : fallback;
}

int StrToIntDef(std::string_view text, int fallback) {
  int64_t value = 0;
  // Values that parse but lie outside int also give the fallback.
  if (!TryStrToInt64(text, value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(value);
}

bool TryStrToFloat(std::string_view text, double& value) {
  std::string t = Trim(text);
  const char* begin = t.data();
  if (begin < t.data() + t.size() && *begin == '+') ++begin;
  if (begin != t.data() && begin < t.data() + t.size() && *begin == '-') return false;  // "+-3" is no number
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(begin, t.data() + t.size(), parsed);
  // from_chars takes no '+', hence the skip above; "inf" and "nan", which it parses, fail the
  // finite test.
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}
