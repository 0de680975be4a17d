/*
 * Compares UTF-8 texts with ICU collators, one per strength, each created on first use. The
 * process locale is therefore read only once per collator. AnsiCompareText uses secondary
 * strength, which ignores letter case but still distinguishes accents. AnsiCompareStr uses
 * tertiary strength, where case also counts, and breaks collation ties by byte order.
 */
#include "Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

// The process locale's collation; the POSIX locale ("C") orders by code point, letter case
// first, so it falls back to the common root collation instead.
icu::Locale CollationLocale() {
  icu::Locale locale = icu::Locale::getDefault();
  if (std::string_view(locale.getVariant()) == "POSIX" || std::string_view(locale.getLanguage()).empty())
    return icu::Locale::getRoot();
  return locale;
}

// If no collator can be made for the chosen locale, the root locale is tried; only when that also
// fails is runtime_error thrown.
std::unique_ptr<icu::Collator> MakeCollator(icu::Collator::ECollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(CollationLocale(), status));
  if (U_FAILURE(status) || !collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (U_FAILURE(status) || !collator) throw std::runtime_error("No text collation available");
  collator->setStrength(strength);
  return collator;
}

int Compare(const icu::Collator& collator, std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator.compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                 icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  // If ICU reports an error, the result falls back to byte order mapped to -1, 0 or 1.
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  // Texts that differ but collate equal are ordered by their bytes, so only identical texts
  // compare 0.
  if (result == UCOL_EQUAL && a != b) return a < b ? -1 : 1;  // a stable order for equal-looking texts
  return static_cast<int>(result);
}

}  // namespace

int AnsiCompareText(std::string_view a, std::string_view b) {
  // Unlike AnsiCompareStr there is no byte tie-break, so "abc" and "ABC" compare 0.
  static const auto collator = MakeCollator(icu::Collator::SECONDARY);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(result);
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  static const auto collator = MakeCollator(icu::Collator::TERTIARY);
  return Compare(*collator, a, b);
}
