/*
 * Implements the Format directive language from the header with a single-pass Formatter. Run
 * copies text until a percent sign; Directive then reads the index, alignment, width and
 * precision, Convert turns the next argument into text by type letter, and Pad appends it to the
 * output. The format position and the next-argument index are shared state. Each "*" and each
 * conversion advance the argument index, and an index directive resets it.
 */
#include "Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FloatText.h"
#include "Utf8Text.h"

namespace {

class Formatter {
 public:
  Formatter(std::string_view format, std::span<const Variant> args) : FFormat(format), FArgs(args) {}

  std::string Run() {
    while (FPos < FFormat.size()) {
      char c = FFormat[FPos++];
      if (c != '%') {
        FOut += c;
        continue;
      }
      Directive();
    }
    return FOut;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(FFormat) + "' invalid or incompatible with argument");
  }

  const Variant& NextArg() {
    if (FArg >= FArgs.size()) throw EConvertError("No argument for format '" + std::string(FFormat) + "'");
    // By-reference arguments are followed, so the type checks see the referenced value.
    return FArgs[FArg++].Deref();
  }

  // A number written in the directive, or "*" taking an integer argument; -1 when absent.
  int Number() {
    if (FPos < FFormat.size() && FFormat[FPos] == '*') {
      ++FPos;
      const Variant& arg = NextArg();
      if (!IsInteger(arg)) Invalid();
      return static_cast<int>(arg.ToInt64());
    }
    if (FPos >= FFormat.size() || !std::isdigit(static_cast<unsigned char>(FFormat[FPos]))) return -1;
    int value = 0;
    while (FPos < FFormat.size() && std::isdigit(static_cast<unsigned char>(FFormat[FPos]))) {
      value = value * 10 + (FFormat[FPos++] - '0');
      // Capping after each digit keeps the value far below int overflow; the largest reached is
      // 1000009.
      if (value > 100000) Invalid();
    }
    return value;
  }

  static bool IsInteger(const Variant& v) {
    uint16_t t = v.VType();
    return t == varSmallint || t == varInteger || t == varInt64;
  }
  static bool IsFloat(const Variant& v) {
    uint16_t t = v.VType();
    return t == varDouble || t == varDate;
  }

  void Directive() {
    if (FPos >= FFormat.size()) Invalid();
    if (FFormat[FPos] == '%') {
      FOut += FFormat[FPos++];
      return;
    }
    size_t start = FPos;
    int number = Number();
    // A number followed by ':' is a zero-based argument index, not a width: "%1:s" formats the
    // second argument, and a width may still follow.
    if (FPos < FFormat.size() && FFormat[FPos] == ':') {
      ++FPos;
      if (number < 0) number = 0;
      FArg = static_cast<size_t>(number);
      start = FPos;
      number = -1;
    }
    bool left = false;
    // FPos == start means no width digits have been read yet, so only a minus right at the start
    // of the width part aligns left.
    if (FPos == start && FPos < FFormat.size() && FFormat[FPos] == '-') {
      left = true;
      ++FPos;
      number = Number();
    }
    int width = number;
    int precision = -1;
    if (FPos < FFormat.size() && FFormat[FPos] == '.') {
      ++FPos;
      precision = Number();
      // A point with no digits means precision 0.
      if (precision < 0) precision = 0;
    }
    if (FPos >= FFormat.size()) Invalid();
    // Type letters ignore case: "%D" acts as "%d".
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(FFormat[FPos++])));
    std::string text = Convert(type, precision);
    Pad(text, width, left);
  }

  std::string Convert(char type, int precision) {
    const Variant& arg = NextArg();
    switch (type) {
      case 'd':
      case 'u':
      case 'x': return FormatInteger(arg, type, precision);
      case 's': {
        if (!arg.IsString()) Invalid();
        std::string text = arg.ToString();
        // Precision cuts by UTF-8 characters, not bytes, so a multi-byte character is never split.
        return precision >= 0 ? std::string(Utf8Prefix(text, static_cast<size_t>(precision))) : text;
      }
      case 'f':
      case 'e':
      case 'g':
      case 'n':
      case 'm': return FormatFloat(arg, type, precision);
      default: Invalid();
    }
  }

  std::string FormatInteger(const Variant& arg, char type, int precision) {
    if (!IsInteger(arg)) Invalid();
    int64_t value = arg.ToInt64();
    // Only 'd' writes a minus sign; 'u' and 'x' show a negative value by its bit pattern.
    bool negative = value < 0 && type == 'd';
    // Negating in uint64_t keeps the smallest Int64 defined, since its magnitude 2^63 fits
    // unsigned.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // A negative Smallint or Integer shows as its 32-bit two's complement, an Int64 as 64-bit.
    if (type != 'd' && value < 0 && arg.VType() != varInt64) magnitude &= 0xFFFFFFFFu;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, type == 'x' ? "%llX" : "%llu", static_cast<unsigned long long>(magnitude));
    std::string digits = buffer;
    // Example: "%.5d" on -42 gives "-00042"; the zeros go between the sign and the digits.
    if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }

  std::string FormatFloat(const Variant& arg, char type, int precision) {
    if (!IsFloat(arg)) Invalid();
    double value = arg.ToDouble();
    // NaN and infinities ignore precision and the type letter.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (type == 'e' || type == 'g') {
      int digits = precision < 0 ? 15 : std::clamp(precision, 1, 18);  // a double holds no more digits
      if (type == 'g') return FloatToGeneralText(value, digits);
      // The exponent is widened to three digits: "1.5E+01" becomes "1.5E+001".
      return ExponentThreeDigits(FloatToScientificText(value, digits));
    }
    // 'n' and 'm' are formatted alike here: fixed decimals with thousands separators.
    int decimals = precision < 0 ? 2 : std::min(precision, 18);
    std::string text = FloatToFixedText(value, decimals);
    return type == 'f' ? text : Thousands(text);
  }

  static std::string ExponentThreeDigits(std::string text) {
    size_t e = text.find('E');
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3) digits.insert(0, "0");
    return text.substr(0, e + 2) + digits;
  }

  static std::string Thousands(std::string text) {
    size_t begin = text[0] == '-' ? 1 : 0;
    size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    // Steps left from the point in threes, never putting a comma before the first digit:
    // "-1234567.50" becomes "-1,234,567.50".
    for (size_t i = point; i > begin + 3; i -= 3) text.insert(i - 3, ",");
    return text;
  }

  void Pad(const std::string& text, int width, bool left) {
    // Width counts UTF-8 characters, so multi-byte text is padded to the same character count as
    // ASCII text.
    size_t length = Utf8Length(text);
    std::string fill = width > static_cast<int>(length) ? std::string(width - length, ' ') : std::string();
    FOut += left ? text + fill : fill + text;
  }

  std::string_view FFormat;
  std::span<const Variant> FArgs;
  size_t FPos = 0;
  size_t FArg = 0;
  std::string FOut;
};

}  // namespace

std::string Format(std::string_view format, std::span<const Variant> args) { return Formatter(format, args).Run(); }
