#include "FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// A non-negative number as its decimal digits: 0.Digits times 10 to the power Point, without
// leading or trailing zeros (no digits for zero).
struct Decimal {
  std::string Digits;
  int Point = 0;
};

void DropTrailingZeros(Decimal& d) {
  const size_t last = d.Digits.find_last_not_of('0');
  d.Digits.erase(last == std::string::npos ? 0 : last + 1);
}

// The exact decimal value of a finite double's magnitude. A double with k binary places after the
// point has exactly k decimal places; it has at most 53 - exponent of them, and 1074 at most.
Decimal ExactDecimal(double value) {
  const double magnitude = std::fabs(value);
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int places = std::clamp(53 - exponent, 0, 1074);
  char buffer[1500];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places);
  const std::string_view text(buffer, error == std::errc() ? static_cast<size_t>(end - buffer) : 0);
  const size_t dot = text.find('.');
  Decimal d;
  d.Digits = std::string(text.substr(0, dot));
  d.Point = static_cast<int>(d.Digits.size());
  if (dot != std::string_view::npos) d.Digits += text.substr(dot + 1);
  const size_t first = std::min(d.Digits.find_first_not_of('0'), d.Digits.size());
  d.Digits.erase(0, first);
  d.Point -= static_cast<int>(first);
  DropTrailingZeros(d);
  if (d.Digits.empty()) d.Point = 0;
  return d;
}

// Keeps the first `count` digits, rounding the exact value half away from zero.
void RoundTo(Decimal& d, int count) {
  if (count >= static_cast<int>(d.Digits.size())) return;
  if (count < 0) {
    d = {};
    return;
  }
  const bool up = d.Digits[static_cast<size_t>(count)] >= '5';
  d.Digits.resize(static_cast<size_t>(count));
  if (up) {
    int i = count - 1;
    for (; i >= 0 && d.Digits[static_cast<size_t>(i)] == '9'; --i) d.Digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<size_t>(i)];
    } else {
      d.Digits.insert(0, "1");
      ++d.Point;
    }
  }
  DropTrailingZeros(d);
  if (d.Digits.empty()) d.Point = 0;
}

// The digit at `index` of 0.Digits (zeros beyond both ends).
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(index)] : '0';
}

// Digits [from, to) of 0.Digits.
std::string DigitRange(const Decimal& d, int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += DigitAt(d, i);
  return text;
}

// The digits in fixed notation with `decimals` places; no point when there are none.
std::string FixedDigits(const Decimal& d, int decimals) {
  std::string text = d.Point > 0 ? DigitRange(d, 0, d.Point) : "0";
  if (decimals > 0) text += "." + DigitRange(d, d.Point, d.Point + decimals);
  return text;
}

// The digits as "d.ddd" with `digits` significant digits.
std::string Mantissa(const Decimal& d, int digits) {
  std::string text(1, DigitAt(d, 0));
  if (digits > 1) text += "." + DigitRange(d, 1, digits);
  return text;
}

std::string Sign(double value) { return std::signbit(value) ? "-" : ""; }

}  // namespace

std::string FloatToFixedText(double value, int decimals) {
  Decimal d = ExactDecimal(value);
  RoundTo(d, d.Point + decimals);
  return Sign(value) + FixedDigits(d, decimals);
}

std::string FloatToScientificText(double value, int digits) {
  Decimal d = ExactDecimal(value);
  RoundTo(d, digits);
  const int exponent = d.Digits.empty() ? 0 : d.Point - 1;
  const std::string power = std::to_string(std::abs(exponent));
  return Sign(value) + Mantissa(d, digits) + "E" + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
}

std::string FloatToGeneralText(double value, int digits) {
  Decimal d = ExactDecimal(value);
  RoundTo(d, digits);
  if (d.Digits.empty()) return Sign(value) + "0";
  const int exponent = d.Point - 1;
  const int significant = static_cast<int>(d.Digits.size());
  if (exponent < -4 || exponent >= digits) {
    return Sign(value) + Mantissa(d, significant) + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
  }
  return Sign(value) + FixedDigits(d, std::max(significant - d.Point, 0));
}
