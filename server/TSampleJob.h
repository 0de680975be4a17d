#pragma once
// A realistic job array of the assembly-order report, as the report form packs it: the
// environment of 14 elements, 10 option captions and values (order-number range, two date
// ranges, date basis, approval status, cost flag, sign-off, footer, date type, print date), and
// for a periodic job its schedule and dynamic dates. Used to exercise the server and measure it.

#include <string>

#include "Variant.h"

class TSampleJob {
 public:
  struct Options {
    std::string UserId = "U001";
    std::string CompanyId = "KWT01";
    bool Periodic = false;
    // Texts of the option arrays as 8-bit strings in code page 936 instead of Unicode strings.
    bool AnsiTexts = false;
  };

  static Variant Build(const Options& options);
};
