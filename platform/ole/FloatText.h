#pragma once
// Floating-point numbers as text the classic way: the exact decimal value of the double is
// rounded half away from zero (printf rounds an exact half to the even digit), and the general
// format writes the shortest exponent ("1E20", "1.5E-7").

#include <string>

// "-1234.57" like printf's "%.*f": `decimals` digits after the point.
std::string FloatToFixedText(double value, int decimals);
// "-1.23E+04" like printf's "%.*E": `digits` significant digits, the exponent with at least two
// digits.
std::string FloatToScientificText(double value, int digits);
// The general format with at most `digits` significant digits: fixed notation unless the
// exponent is below -4 or not below `digits`; trailing zeros dropped.
std::string FloatToGeneralText(double value, int digits);
