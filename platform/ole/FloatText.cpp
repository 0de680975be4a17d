#include "FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

double HalfAwayFromZero(double value, int kept, bool fixed) {
  if (value == 0 || !std::isfinite(value)) return value;
  // 41 significant digits show the exact value far enough: a double that is not halfway differs
  // from halfway within its first 17 significant digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.40e", std::fabs(value));
  std::string text = buffer;
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::atoi(text.c_str() + e + 1);
  int index = fixed ? exponent + 1 + kept : kept;
  if (index < 0 || index >= static_cast<int>(digits.size()) || digits[index] != '5') return value;
  if (digits.find_first_not_of('0', index + 1) != std::string::npos) return value;
  return std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
}

std::string FloatToGeneralText(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, HalfAwayFromZero(value, digits, false));
  std::string text = buffer;
  size_t e = text.find('E');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 2);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e + 1) + (text[e + 1] == '-' ? "-" : "") + exponent;
}
