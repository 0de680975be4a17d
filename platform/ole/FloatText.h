#pragma once
// Floating-point numbers as text the classic way: a value exactly halfway between two results
// rounds away from zero (printf rounds it to the even digit), and the general format writes the
// shortest exponent ("1E20", "1.5E-7").

#include <string>

// `value`, moved one step away from zero when it lies exactly halfway at the last digit kept, so
// that printf's rounding gives the classic result. `kept` counts decimals after the point when
// `fixed`, significant digits otherwise.
double HalfAwayFromZero(double value, int kept, bool fixed);

// The general format with at most `digits` significant digits: fixed notation unless the
// exponent is below -4 or not below `digits`; trailing zeros dropped.
std::string FloatToGeneralText(double value, int digits);
