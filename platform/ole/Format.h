#pragma once
// Pascal-style Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
//   d u x   integers (precision = minimum number of digits, zero-filled; x in upper-case hex)
//   s       strings (precision = maximum number of characters)
//   f e g n m   floating-point numbers (f, n, m: decimals, default 2; e, g: significant digits)
// and "%%" for a percent sign. Width and precision may be "*" (taken from the next integer
// argument); width pads with blanks on the left, or on the right after "-". A directive that
// does not match its argument, or that has no argument left, raises EConvertError.

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Variant.h"

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Format(std::string_view format, std::span<const Variant> args);
inline std::string Format(std::string_view format, std::initializer_list<Variant> args) {
  return Format(format, std::span<const Variant>(args.begin(), args.size()));
}
